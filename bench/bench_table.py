#!/usr/bin/python3
"""The benchmark's table and its last line, from the lines measure() wrote.

bench_table.py RESULTS TITLE   the median of each figure per client and road
bench_table.py RESULTS --ratios  the ratios of the medians the targets speak of

A line of RESULTS: client road wall_s MB/s RssAnon_MB VmRSS_MB CPU_s.
"""
import statistics
import sys


def medians(path):
    runs = {}
    with open(path) as f:
        for line in f:
            client, road, *figures = line.split()
            runs.setdefault((client, road), []).append([float(x) for x in figures])
    return {key: (len(rows), [statistics.median(column) for column in zip(*rows)])
            for key, rows in runs.items()}


def table(rows, title):
    print()
    print(title)
    print("%-10s %-8s %5s %8s %8s %11s %9s %7s" % ("client", "road", "runs", "wall s",
                                                      "MB/s", "RssAnon MB", "VmRSS MB",
                                                      "CPU s"))
    for (client, road), (count, m) in rows.items():
        print("%-10s %-8s %5d %8.2f %8.1f %11.1f %9.1f %7.2f" % (client, road, count, *m))


WALL, RATE, ANON, RSS = 0, 1, 2, 3  # places in a row of medians


def ratios(rows):
    def of(client, road, figure):
        return rows[client, road][1][figure]

    ks, kw = of("kitrunner", "seeder", RATE), of("kitrunner", "webseed", RATE)
    print("ratios: seeder %.2f x aria2c (target >= 1.5); web seed %.2f x curl "
          "(target >= 0.8), %.2f x aria2c; kitrunner peak VmRSS %.0f / %.0f MB "
          "(target <= 100), RssAnon %.0f / %.0f MB (target <= 40) from the seeder / web seed"
          % (ks / of("aria2c", "seeder", RATE), kw / of("curl", "webseed", RATE),
             kw / of("aria2c", "webseed", RATE), of("kitrunner", "seeder", RSS),
             of("kitrunner", "webseed", RSS), of("kitrunner", "seeder", ANON),
             of("kitrunner", "webseed", ANON)))
    print("a rerun over the completed payload checks it whole in %.2f s (%.0f MB/s), "
          "%.2f x the web-seed download's time"
          % (of("kitrunner", "check", WALL), of("kitrunner", "check", RATE),
             of("kitrunner", "check", WALL) / of("kitrunner", "webseed", WALL)))


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 64
    rows = medians(sys.argv[1])
    if sys.argv[2] == "--ratios":
        ratios(rows)
    else:
        table(rows, sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
