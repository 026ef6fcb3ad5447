#!/usr/bin/env bash
# karomzun-server's command line: --help and --version answer on stdout with status 0; good
# options are taken (the server goes on to look for its verifier, or starts, says where it
# listens and ends at SIGTERM with status 0); an unknown option, a missing value or a bad value
# is refused with one line on stderr naming it and status 2, before any database is opened.
set -uo pipefail
server=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

program=("$server")
source "$(dirname "$0")/../support/command_cases.sh"

usage="; usage: karomzun-server [[]--listen HOST:PORT] [[]--db sqlite:FILE*"
no_verifier="karomzun-server: no verifier at $scratch/none (--verifier names it)"

case_ 0 "Usage: karomzun-server [[]OPTION]...*--listen HOST:PORT*--per-minute N*" '' --help
case_ 0 "Usage: karomzun-server*" '' --help --bogus
case_ 0 "karomzun-server [0-9]*.[0-9]*.[0-9]*" '' --version
case_ 0 "karomzun-server [0-9]*" '' --workers 2 --version

case_ 2 '' "karomzun-server: unknown option '--bogus'$usage" --bogus
case_ 2 '' "karomzun-server: unknown option '-h'$usage" -h
case_ 2 '' "karomzun-server: unknown option 'serve'$usage" serve
case_ 2 '' "karomzun-server: unknown option '--bogus'$usage" --behind-proxy --bogus
case_ 2 '' "*option --port takes no value$usage" --port=80
case_ 2 '' "*option --listen needs a value$usage" --listen
case_ 2 '' "*option --db needs a value$usage" --db
case_ 2 '' "*option --workers needs a value$usage" --workers
case_ 2 '' "*option --verifier needs a value$usage" --verifier
case_ 2 '' "*--listen wants HOST:PORT, not '8080'$usage" --listen 8080
case_ 2 '' "*--listen wants HOST:PORT, not ':99999'$usage" --listen :99999
case_ 2 '' "*--workers wants a whole number from 1 up, not '0'$usage" --workers 0
case_ 2 '' "*--threads wants a whole number from 4 up, not '3'$usage" --threads 3
case_ 2 '' "*--per-minute wants a whole number from 0 up, not '-1'$usage" --per-minute -1
case_ 2 '' "*--cpu-seconds wants a whole number from 1 up, not 'x'$usage" --cpu-seconds x
case_ 2 '' "*--connections wants a whole number from 1 up, not ''$usage" --connections=
case_ 2 '' "*option --behind-proxy takes no value$usage" --behind-proxy=yes
case_ 2 '' "*option --help takes no value$usage" --help=me
# A refused line opens no database.
[ ! -e "$scratch/karomzun-world.db" ] || {
  echo "FAIL: a refused line made the default database"
  failures=$((failures + 1))
}

# Good options are taken: the server goes on to its database and its verifier.
case_ 2 '' "$no_verifier" --verifier "$scratch/none"
case_ 2 '' "$no_verifier" --listen 127.0.0.1:0 --db "sqlite:$scratch/world.db" --site "$scratch" \
  --workers 2 --cpu-seconds=1 --threads 4 --connections 1 --per-minute 0 --behind-proxy \
  --verifier="$scratch/none"
[ -f "$scratch/world.db" ] || {
  echo "FAIL: --db did not name the database"
  failures=$((failures + 1))
}

# Good options start the server: it says where it listens and ends at SIGTERM with status 0.
"$server" --listen 127.0.0.1:0 --db "sqlite:$scratch/started.db" --verifier /bin/true \
  --workers 1 >"$scratch/out" 2>"$scratch/err" &
started=$!
for _ in $(seq 100); do
  grep -q "listening" "$scratch/out" && break
  sleep 0.1
done
said=$(cat "$scratch/out")
kill -TERM "$started"
got=0
wait "$started" || got=$?
listening="karomzun-server: listening on 127.0.0.1:[0-9]* (sqlite)"
# shellcheck disable=SC2053
if [[ $said != $listening ]] || [ "$got" -ne 0 ]; then
  echo "FAIL: the started server said '$said' ($(cat "$scratch/err")), status $got"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "options: ok"
