#!/usr/bin/env bash
# The world server under load (not a test): reads of a top table with wrk, verified submissions
# of fresh games, and the server's memory through a long mixed load. Games are made on the sim
# host by the tests' world_games; the server runs on SQLite, or on a scratch PostgreSQL made here.
# Usage: world_bench.sh BUILD reads|submissions|memory [sqlite|postgresql] [SECONDS]
#   reads        wrk, 256 connections for SECONDS (20) on the top table of a level of 24 entries
#   submissions  CPU time of karomzun-verify per game; then as many fresh games as the machine
#                has cores times 30, sent by one client per core at once; and, for the load of
#                the moment, the same games verified by karomzun-verify alone, a core each
#   memory       the server's resident memory every 10 s through SECONDS (600) of reads (16
#                connections) and submissions (one client), both without pause
set -euo pipefail
build=$(realpath "$1")
what=$2
database=${3:-sqlite}
seconds=${4:-}
cores=$(nproc)
work=$(mktemp -d)
chmod 755 "$work"
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -d "$work/postgres" ]; then as_postgres pg_ctl -D "$work/postgres" -m immediate -s stop || true; fi
  rm -rf "$work"
}
trap stop EXIT

postgres_bin=/usr/lib/postgresql/15/bin
as_postgres() {
  local tool=$1
  shift
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$postgres_bin/$tool" "$@"
  else
    "$postgres_bin/$tool" "$@"
  fi
}

# games COUNT FIRST: makes COUNT games in $work/games, of seeds from FIRST on, at every level.
games() {
  mkdir -p "$work/games"
  seq "$2" $(($2 + $1 - 1)) | xargs -P"$cores" -I{} sh -c \
    'mkdir -p "$1/games/$2" && cd "$1/games/$2" && "$3" "../$2.kzr" "$4" "$2" > /dev/null' \
    _ "$work" {} "$build/tests/server/world_games" 15
  [ "$(find "$work/games" -name '*.kzr' | wc -l)" -ge "$1" ]
}

# serve: starts the server on the chosen database; sets port and server.
serve() {
  local url=sqlite:$work/world.db
  if [ "$database" = postgresql ]; then
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$work"; fi
    as_postgres initdb -D "$work/postgres" -A trust -U karom --locale=C --no-sync > /dev/null
    local pg_port=$((20000 + RANDOM % 20000))
    as_postgres pg_ctl -D "$work/postgres" -l "$work/postgres.log" -w -s \
      -o "-p $pg_port -k $work -c listen_addresses=127.0.0.1" start
    "$postgres_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U karom world
    url=postgresql://karom@127.0.0.1:$pg_port/world
  fi
  "$build/karomzun-server" --listen 127.0.0.1:0 --db "$url" --per-minute 0 \
    --verifier "$build/karomzun-verify" > "$work/server.out" &
  server=$!
  pids+=("$server")
  for _ in $(seq 100); do grep -q listening "$work/server.out" && break; sleep 0.1; done
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
}

# send FILE: posts the replay, prints the status.
send() {
  curl -s -o /dev/null -w '%{http_code}\n' -H 'Content-Type: application/octet-stream' \
    --data-binary "@$1" "http://127.0.0.1:$port/api/v1/scores"
}

rss() { awk '/VmRSS/ {print $2}' "/proc/$server/status"; }

echo "machine: $cores cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)," \
     "load $(cut -d' ' -f1-3 /proc/loadavg), $database"
case "$what" in
  reads)
    games 24 1
    serve
    for file in "$work"/games/*.kzr; do send "$file" > /dev/null; done
    wrk -t4 -c256 -d"${seconds:-20}s" --latency "http://127.0.0.1:$port/api/v1/scores?level=15"
    echo "server memory after: $(rss) kB"
    ;;
  submissions)
    count=$((cores * 30))
    games "$count" 1000
    serve
    # The verifier's CPU time per game, one after another.
    cpu=$( { /usr/bin/time -f '%U %S' sh -c \
      'for f in "$1"/games/*.kzr; do "$2" "$f" > /dev/null; done' _ "$work" \
      "$build/karomzun-verify"; } 2>&1 | awk '{print $1 + $2}')
    per_game=$(awk -v c="$cpu" -v n="$count" 'BEGIN {print c / n}')
    # One curl for all, a connection per core, so that the client costs next to nothing.
    separator=
    for file in "$work"/games/*.kzr; do
      printf '%s' "$separator"
      separator=$'next\n'
      printf 'url = "http://127.0.0.1:%s/api/v1/scores"\ndata-binary = "@%s"\n' "$port" "$file"
      printf 'header = "Content-Type: application/octet-stream"\noutput = "/dev/null"\n'
      printf 'write-out = "%%{http_code}\\n"\n'
    done > "$work/curl.conf"
    start=$(date +%s.%N)
    curl -s --no-progress-meter -Z --parallel-max "$cores" -K "$work/curl.conf" 2> /dev/null |
      sort | uniq -c
    end=$(date +%s.%N)
    find "$work/games" -name '*.kzr' -print0 |
      xargs -0 -P"$cores" -n1 "$build/karomzun-verify" > /dev/null
    alone=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v a="$alone" -v n="$count" -v t="$per_game" -v c="$cores" '
      BEGIN {
        rate = n / (e - s); ideal = c / t; direct = n / (a - e)
        printf "verification: %.1f ms of CPU a game; ideal cores / verification time: %.0f a second\n", 1000 * t, ideal
        printf "through the server: %d games in %.2f s: %.0f a second, %.0f %% of the ideal\n", n, e - s, rate, 100 * rate / ideal
        printf "karomzun-verify alone, a core each, just after: %.0f a second; the server %.0f %% of it\n", direct, 100 * rate / direct
      }'
    ;;
  memory)
    games 400 2000
    serve
    for file in "$work"/games/*.kzr; do send "$file" > /dev/null; done
    wrk -t2 -c16 -d"${seconds:-600}s" "http://127.0.0.1:$port/api/v1/scores?level=15" \
      > "$work/wrk.out" &
    pids+=("$!")
    # Resent games are answered from the database, fresh ones verified: both without pause.
    (while true; do
       for file in "$work"/games/*.kzr; do send "$file" > /dev/null; done
     done) &
    pids+=("$!")
    for _ in $(seq 0 10 "${seconds:-600}"); do
      echo "$(date +%T) rss $(rss) kB"
      sleep 10
    done
    cat "$work/wrk.out"
    ;;
  *) echo "usage: world_bench.sh BUILD reads|submissions|memory [sqlite|postgresql] [SECONDS]" >&2
     exit 2 ;;
esac
