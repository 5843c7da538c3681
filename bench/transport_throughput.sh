#!/bin/sh
# BitTorrent throughput on 127.0.0.1: a payload (1 GiB by default) served by a
# python3-libtorrent seeder found through opentracker, and by nginx as a web
# seed, fetched by our transport and by aria2c in the same run.
#
#   transport_throughput.sh KR_BENCH_FETCH [SIZE_MIB]
#
# Everything lives in one temporary directory, removed at the end with the
# servers it started.
set -eu

fetch=$(realpath "$1")
size_mib=${2:-1024}
fixtures=$(cd "$(dirname "$0")/../tests/fixtures" && pwd)
python=/usr/bin/python3

work=$(mktemp -d /tmp/kr-bench-XXXXXX)
chmod 755 "$work"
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

now_ns() { date +%s%N; }

echo "payload: $size_mib MiB in $work"
mkdir -p "$work/seed" "$work/meta" "$work/tracker" "$work/nginx"
head -c "${size_mib}M" /dev/urandom > "$work/seed/payload.bin"

# nginx as the web seed.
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
  server { listen 127.0.0.1:$web_port; root $work/seed; }
}
CONF
/usr/sbin/nginx -p "$work/nginx" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" &
pids="$pids $!"
wait_port "$web_port"

# Two torrents of one info-hash (v1 only, which aria2 reads alike): one
# with the tracker, one with the web seed.
tracker_port=$(free_port)
hash=$("$python" "$fixtures/make_torrent.py" --v1-only "$work/seed/payload.bin" \
  "$work/meta/seeded.bin.torrent" --tracker "http://127.0.0.1:$tracker_port/announce")
"$python" "$fixtures/make_torrent.py" --v1-only "$work/seed/payload.bin" \
  "$work/meta/webseed.bin.torrent" --web-seed "http://127.0.0.1:$web_port/payload.bin" >/dev/null
echo "$hash" > "$work/tracker/whitelist"
chmod 644 "$work/tracker/whitelist"

(cd "$work/tracker" && exec /usr/bin/opentracker -i 127.0.0.1 -p "$tracker_port" \
  -d "$work/tracker" -w whitelist) &
pids="$pids $!"
wait_port "$tracker_port"

seed_port=$(free_port)
"$python" "$fixtures/seeder.py" "$work/meta/seeded.bin.torrent" "$work/seed" "$seed_port" \
  >"$work/seeder.log" 2>&1 &
pids="$pids $!"
wait_port "$seed_port"

results=""
# measure LABEL COMMAND...: runs a download into $work/dl, checks the payload.
measure() {
  label=$1
  shift
  rm -rf "$work/dl"
  mkdir -p "$work/dl"
  start=$(now_ns)
  "$@" >"$work/run.log" 2>&1 || { echo "$label failed:" >&2; tail -5 "$work/run.log" >&2; exit 1; }
  end=$(now_ns)
  got=$(find "$work/dl" -name payload.bin -type f | head -1)
  cmp -s "$got" "$work/seed/payload.bin" || { echo "$label: payload differs" >&2; exit 1; }
  line=$(awk -v l="$label" -v ns=$((end - start)) -v mib="$size_mib" \
    'BEGIN { s = ns / 1e9; printf "%-28s %8.2f s %9.1f MiB/s", l, s, mib / s }')
  echo "$line"
  results="$results$line
"
}

# Its exit status is the result: 1 for done.
ours() {
  status=0
  "$fetch" "$work/meta/$1" "$work/dl" "$work/kitrunner.log" || status=$?
  [ "$status" -eq 1 ]
}
# The torrent names its payload payload.bin; ours names it after the torrent
# file, so that file is put in place under that name.
ours_as_payload() {
  cp "$work/meta/$1" "$work/meta/payload.bin.torrent"
  ours payload.bin.torrent
}
aria() {
  /usr/bin/aria2c --dir="$work/dl" --seed-time=0 --enable-dht=false --enable-dht6=false \
    --bt-enable-lpd=false --enable-peer-exchange=false --file-allocation=none \
    --listen-port="$(free_port)" --console-log-level=warn --summary-interval=0 \
    --download-result=hide "$work/meta/$1"
}

measure "kitrunner, seeder"  ours_as_payload seeded.bin.torrent
measure "aria2c, seeder"     aria seeded.bin.torrent
measure "kitrunner, web seed" ours_as_payload webseed.bin.torrent
measure "aria2c, web seed"   aria webseed.bin.torrent

echo
echo "summary ($size_mib MiB, 127.0.0.1):"
printf "%s" "$results"
