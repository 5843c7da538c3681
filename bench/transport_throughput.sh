#!/bin/sh
# BitTorrent throughput and memory on 127.0.0.1. A payload (1 GiB by default)
# is served by a python3-libtorrent seeder found through opentracker and by
# nginx as a web seed; our transport and aria2c fetch it on both roads, and
# curl fetches the same file from the same nginx as the limit of the web-seed
# road. Each download is measured from outside over the whole process: wall
# time, throughput, peak RssAnon, peak VmRSS and CPU time (run_sampled.py).
# Right after our web-seed download, our transport runs once more over the
# completed payload, which it checks whole against the torrent before it
# reports it done: the "check" road, what a rerun costs.
#
#   transport_throughput.sh KR_BENCH_FETCH [SIZE_MIB [ROUNDS [LARGE_MIB]]]
#
# ROUNDS (3) rounds run every client and road, in alternating order; the
# table holds their medians. Then the larger case (LARGE_MIB, 4096 by
# default, or the largest the disk allows; 0 skips it) runs once, to show how
# memory grows with the payload. MB are 10^6 bytes.
#
# Everything lives in one temporary directory, removed at the end with the
# servers it started.
set -eu

fetch=$(realpath "$1")
size_mib=${2:-1024}
rounds=${3:-3}
large_mib=${4:-4096}
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$here/../tests/fixtures" && pwd)
python=/usr/bin/python3

work=$(mktemp -d "${TMPDIR:-/tmp}/kr-bench-XXXXXX")
chmod 755 "$work"
sampled="$python $here/run_sampled.py $work/run.out"
pids=""
cleanup() {
  for pid in $pids; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

free_port() {
  "$python" -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

wait_port() {
  i=0
  until "$python" -c "import socket; socket.create_connection(('127.0.0.1', $1), 1)" 2>/dev/null; do
    i=$((i + 1))
    [ "$i" -lt 200 ] || { echo "nothing answers on port $1" >&2; exit 1; }
    sleep 0.05
  done
}

# The larger case runs alone, its payload and one download on the disk with
# 2 GiB to spare; it shrinks to fit.
avail_mib=$(df -Pm "$work" | awk 'NR == 2 { print $4 }')
room=$(( (avail_mib - 2048) / 2 ))
[ "$room" -ge "$large_mib" ] || large_mib=$room
[ "$large_mib" -gt "$size_mib" ] || large_mib=0

mkdir -p "$work/tracker" "$work/nginx"
# opentracker can't read an empty list: a hash of no torrent until the first.
printf '%040d\n' 0 > "$work/tracker/whitelist"
chmod 644 "$work/tracker/whitelist"

# nginx as the web seed, serving every case's payload.
web_port=$(free_port)
cat > "$work/nginx/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 256; }
http {
  access_log off;
  sendfile on;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server { listen 127.0.0.1:$web_port; root $work; }
}
CONF
/usr/sbin/nginx -p "$work/nginx" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" &
pids="$pids $!"
wait_port "$web_port"

tracker_port=$(free_port)
(cd "$work/tracker" && exec /usr/bin/opentracker -i 127.0.0.1 -p "$tracker_port" \
  -d "$work/tracker" -w whitelist) &
tracker_pid=$!
pids="$pids $tracker_pid"
wait_port "$tracker_port"

# prepare CASE SIZE_MIB: the payload, its two torrents of one info-hash (v1
# only, which aria2 reads alike; one with the tracker, one with the web seed),
# each named after the payload for our transport, and a seeder for it.
prepare() {
  c="$work/$1"
  mkdir -p "$c/seed" "$c/meta/seeder" "$c/meta/webseed"
  head -c "${2}M" /dev/urandom > "$c/seed/payload.bin"
  hash=$("$python" "$fixtures/make_torrent.py" --v1-only "$c/seed/payload.bin" \
    "$c/meta/seeder/payload.bin.torrent" --tracker "http://127.0.0.1:$tracker_port/announce")
  "$python" "$fixtures/make_torrent.py" --v1-only "$c/seed/payload.bin" \
    "$c/meta/webseed/payload.bin.torrent" \
    --web-seed "http://127.0.0.1:$web_port/$1/seed/payload.bin" >/dev/null
  echo "$hash" >> "$work/tracker/whitelist"
  kill -HUP "$tracker_pid"
  seed_port=$(free_port)
  "$python" "$fixtures/seeder.py" "$c/meta/seeder/payload.bin.torrent" "$c/seed" "$seed_port" \
    >"$c/seeder.log" 2>&1 &
  pids="$pids $!"
  wait_port "$seed_port"
}

# The clients, each run as CLIENT ROAD CASE: one download into $work/dl.
kitrunner() {
  torrent=$1
  [ "$1" = check ] && torrent=webseed
  # Its exit status is the result: 1 for done.
  $sampled "$fetch" "$work/$2/meta/$torrent/payload.bin.torrent" "$work/dl" \
    "$work/kitrunner.log"
}
aria2c() {
  $sampled /usr/bin/aria2c --dir="$work/dl" --seed-time=0 --enable-dht=false \
    --enable-dht6=false --bt-enable-lpd=false --enable-peer-exchange=false \
    --file-allocation=none --listen-port="$(free_port)" --console-log-level=warn \
    --summary-interval=0 --download-result=hide "$work/$2/meta/$1/payload.bin.torrent"
}
curl() {
  $sampled /usr/bin/curl -sS -o "$work/dl/payload.bin" \
    "http://127.0.0.1:$web_port/$2/seed/payload.bin"
}

# measure CLIENT ROAD CASE SIZE_MIB: one download, checked against the
# payload; appends "client road wall_s MB/s RssAnon_MB VmRSS_MB CPU_s" to
# $work/results.CASE.
measure() {
  # The check road runs over what the download before it left.
  if [ "$2" != check ]; then
    rm -rf "$work/dl"
    mkdir -p "$work/dl"
  fi
  expected=0
  [ "$1" = kitrunner ] && expected=1
  : > "$work/run.out"
  out=$("$1" "$2" "$3") || true
  set -- "$@" $out
  # $5 wall, $6 RssAnon kB, $7 VmRSS kB, $8 CPU s, $9 exit status
  if [ "$#" -ne 9 ] || [ "$9" -ne "$expected" ]; then
    echo "$1, $2: failed" >&2
    tail -n 5 "$work/run.out" "$work/kitrunner.log" >&2
    exit 1
  fi
  cmp -s "$work/dl/payload.bin" "$work/$3/seed/payload.bin" ||
    { echo "$1, $2: payload differs" >&2; exit 1; }
  awk -v c="$1" -v r="$2" -v mib="$4" -v s="$5" -v a="$6" -v v="$7" -v cpu="$8" \
    'BEGIN { printf "%s %s %.3f %.1f %.1f %.1f %.2f\n", c, r, s, mib * 1.048576 / s,
             a * 1.024 / 1000, v * 1.024 / 1000, cpu }' >> "$work/results.$3"
}

# table CASE TITLE: the median of each figure per client and road; ratios
# CASE: the last line.
table() { "$python" "$here/bench_table.py" "$work/results.$1" "$2"; }
ratios() { "$python" "$here/bench_table.py" "$work/results.$1" --ratios; }

RUNS="kitrunner:seeder aria2c:seeder kitrunner:webseed kitrunner:check aria2c:webseed curl:webseed"
REVERSED="curl:webseed aria2c:webseed kitrunner:webseed kitrunner:check aria2c:seeder kitrunner:seeder"

echo "payload: $size_mib MiB, $rounds rounds; larger case: $large_mib MiB; in $work"
prepare base "$size_mib"
# The seeder checks each piece on its first upload: one download that is not
# counted lets every measured one find it checked.
measure aria2c seeder base "$size_mib"
: > "$work/results.base"
round=1
while [ "$round" -le "$rounds" ]; do
  runs=$RUNS
  [ $((round % 2)) -eq 0 ] && runs=$REVERSED
  for run in $runs; do
    measure "${run%%:*}" "${run#*:}" base "$size_mib"
  done
  round=$((round + 1))
done
table base "$size_mib MiB, medians of $rounds rounds in alternating order (MB = 10^6 bytes):"

if [ "$large_mib" -gt 0 ]; then
  rm -rf "$work/base"
  prepare large "$large_mib"
  measure aria2c seeder large "$large_mib"
  : > "$work/results.large"
  for run in $RUNS; do
    measure "${run%%:*}" "${run#*:}" large "$large_mib"
  done
  table large "$large_mib MiB, one round:"
fi
echo
ratios base
