#!/usr/bin/env bash
# A display that cannot be reached: the game tries it again for a moment, then says in one line
# which display it could not reach and ends with status 1; one that comes up during those tries
# is used. The displays are numbers that no server holds (no lock file, no socket).
set -uo pipefail
game=$1

free_display() {
  local n
  for _ in $(seq 50); do
    n=$((RANDOM % 20000 + 40000))
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { echo "$n"; return; }
  done
  return 1
}

n=$(free_display) || { echo "no free display number"; exit 1; }
err=$(env -u WAYLAND_DISPLAY DISPLAY=":$n" SDL_AUDIODRIVER=dummy timeout 10 "$game" 2>&1 > /dev/null)
status=$?
[ "$status" -eq 1 ] || { echo "unreachable display: status $status, wanted 1 ($err)"; exit 1; }
[ "$(printf '%s\n' "$err" | grep -c '^karomzun:')" -eq 1 ] ||
  { echo "unreachable display: stderr '$err'"; exit 1; }
case $err in
  *"no display at DISPLAY=:$n"*) ;;
  *) echo "unreachable display: '$err' does not name DISPLAY=:$n"; exit 1 ;;
esac

# A server that starts a moment after the game: the game's later tries reach it.
command -v Xvfb > /dev/null || { echo "no Xvfb: skipped"; exit 77; }
n=$(free_display) || { echo "no free display number"; exit 1; }
env -u WAYLAND_DISPLAY DISPLAY=":$n" SDL_AUDIODRIVER=dummy "$game" > /dev/null 2>&1 &
game_pid=$!
sleep 0.1
Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp > /dev/null 2>&1 &
server=$!
trap 'kill $server 2> /dev/null; kill $game_pid 2> /dev/null' EXIT
sleep 2
if ! kill -0 $game_pid 2> /dev/null; then
  wait $game_pid
  echo "the game ended (status $?) instead of reaching the display that came up"
  exit 1
fi
kill -TERM $game_pid
wait $game_pid
status=$?
[ "$status" -eq 0 ] || { echo "SIGTERM: status $status, wanted 0"; exit 1; }
echo "no display: ok"
