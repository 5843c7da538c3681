#!/usr/bin/python3
"""Runs a command and measures it from outside, over the whole process.

run_sampled.py [--threads] [--limit SECONDS] LOG COMMAND [ARG]...

The command's output goes to LOG. Prints one line: wall seconds, peak
RssAnon and peak VmRSS in kB, CPU seconds (user and system, all threads) and
the exit status. RssAnon has no peak of its own in /proc, so
/proc/PID/status is read every 10 ms; the peak VmRSS is the kernel's own
(VmHWM) as last read (the child's ru_maxrss would also count this script's
memory from before the exec). With --threads, the CPU seconds of each busy
thread as last seen follow on standard error: where the time goes. A
command still running after --limit seconds (600) is killed, which its exit
status shows.
"""
import os
import subprocess
import sys
import time

INTERVAL = 0.01
TICKS = os.sysconf("SC_CLK_TCK")


def read_status(pid):
    fields = {}
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("RssAnon", "VmRSS", "VmHWM"):
                    fields[key] = int(value.split()[0])
    except (OSError, ValueError):
        pass
    return fields


def read_threads(pid, seen):
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return
    for tid in tids:
        try:
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        if tid == str(pid):
            name = "(main) " + name
        rest = stat[stat.rindex(")") + 2:].split()
        seen[tid] = (name, (int(rest[11]) + int(rest[12])) / TICKS)


def main():
    args = sys.argv[1:]
    threads = bool(args) and args[0] == "--threads"
    if threads:
        args = args[1:]
    limit = 600.0
    if len(args) >= 2 and args[0] == "--limit":
        limit = float(args[1])
        args = args[2:]
    if len(args) < 2:
        sys.stderr.write(__doc__)
        return 64
    with open(args[0], "ab") as log:
        start = time.monotonic()
        child = subprocess.Popen(args[1:], stdin=subprocess.DEVNULL, stdout=log,
                                 stderr=subprocess.STDOUT)
    anon = hwm = 0
    seen = {}
    while True:
        fields = read_status(child.pid)
        anon = max(anon, fields.get("RssAnon", 0))
        hwm = max(hwm, fields.get("VmHWM", 0), fields.get("VmRSS", 0))
        if threads:
            read_threads(child.pid, seen)
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid == child.pid:
            break
        if time.monotonic() - start > limit:
            child.kill()
        time.sleep(INTERVAL)
    wall = time.monotonic() - start
    cpu = usage.ru_utime + usage.ru_stime
    print("%.3f %d %d %.2f %d" % (wall, anon, hwm, cpu, os.waitstatus_to_exitcode(status)))
    if threads:
        for name, seconds in sorted(seen.values(), key=lambda t: -t[1]):
            if seconds >= 0.05:
                sys.stderr.write("  %-24s %7.2f CPU s\n" % (name, seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
