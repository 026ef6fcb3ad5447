#!/bin/bash
# --world in the real window: the box that asks whether to send the hall of fame's games comes
# up once; "Sí" (Enter) sends the entry kept in the data folder to a real karomzun-server, and
# the answer is kept, so that the next start asks nothing; "No" (Escape) sends nothing.
# Usage: world_test.sh GAME SERVER VERIFIER STORY ENTRY_REPLAY
set -u
game=$(realpath "$1")
server=$(realpath "$2")
verifier=$(realpath "$3")
story=$(realpath "$4")
entry=$(realpath "$5")
source "$(dirname "$0")/harness.sh"
cd "$work" || exit 1

"$server" --listen 127.0.0.1:0 --db "sqlite:$work/world.db" --verifier "$verifier" \
  --per-minute 0 >"$work/server.out" &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/server.out" && break; sleep 0.1; done
url="http://127.0.0.1:$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")/"

# box_shown: the asking box's window id, when it shows (xdotool's search misses it).
box_shown() {
  xwininfo -root -tree | awk '/"Los mejores zundis del mundo"/ { print $1; found = 1 } END { exit !found }'
}

# entries: how many entries the server lists at Novato.
entries() { curl -s "${url}api/v1/scores?level=15" | grep -o '"id"' | wc -l; }

# start FOLDER: the game with --world on the data folder FOLDER, which keeps one entry's game.
start() {
  mkdir -p "$1/replays"
  cp "$story" "$1/historia.txt"
  cp "$entry" "$1/replays/entry-0000000000000001.kzr"
  SDL_AUDIODRIVER=dummy "$game" --mute --data "$1" --world "$url" >"$work/out" 2>"$work/err" &
  app_pid=$!
}

# answer KEY: waits for the box and answers it with KEY.
answer() {
  local box=
  for _ in $(seq 100); do box=$(box_shown) && break; sleep 0.1; done
  if [ -z "$box" ]; then
    fail "no box asked"
  else
    xdotool key --window "$box" "$1"
  fi
}

stop_game() { kill "$app_pid"; ended_with 0; }

start_screen 1024x768
start_desktop

start "$work/yes"
answer Return
for _ in $(seq 100); do [ "$(entries)" -eq 1 ] && break; sleep 0.1; done
[ "$(entries)" -eq 1 ] || fail "yes: the entry's game did not reach the server"
[ "$(cat "$work/yes/replays/world-consent")" = "yes $url" ] || fail "yes: the answer not kept"
stop_game

start "$work/yes"
sleep 2
box_shown >/dev/null && fail "asked again"
timeout 10 xdotool search --sync --name '^Karom Zundi$' >/dev/null || fail "no window after the answer kept"
stop_game

start "$work/no"
answer Escape
sleep 1
[ "$(cat "$work/no/replays/world-consent")" = "no $url" ] || fail "no: the answer not kept"
[ ! -e "$work/no/replays/world-sent" ] || fail "no: something was sent"
stop_game

kill "$server_pid"
stop_desktop
stop_screen
[ "$failures" -eq 0 ] && echo "world test passed"
exit $((failures > 0))
