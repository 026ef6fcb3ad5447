#!/bin/bash
# SIGTERM and SIGINT end the game in its window as "Salir" does: exit status 0, promptly, the
# hall of fame as it was and no temporary file left, whether the game stands in the menu, in a
# game or in the story; each case twice. A folder holding a FIFO and a link to /dev/zero in the
# score files' places brings the menu up all the same, and SIGTERM ends it with both left there.
# Usage: signals_test.sh GAME STORY
set -u
game=$(realpath "$1") story=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
# Job control: a background job of a script would otherwise start with SIGINT ignored.
set -m

# in_menu: the menu's blue line across the window, seen at three points of a screenshot.
in_menu() {
  import -window "$window" png24:"$work/shot.png" 2>/dev/null
  local line
  line=$(convert "$work/shot.png" -format '%[pixel:p{20,266}] %[pixel:p{320,266}] %[pixel:p{620,266}]' \
    info: 2>/dev/null)
  [ "$line" = "srgb(0,0,170) srgb(0,0,170) srgb(0,0,170)" ]
}

# goes_to X Y WHAT: a click on the menu at (X, Y) leaves the menu.
goes_to() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  for _ in $(seq 30); do
    in_menu || return
    sleep 0.1
  done
  fail "a click at $1,$2 did not open $3"
}

# ends_on SIGNAL WHERE: the game started afresh, taken to WHERE, ends in order on SIGNAL.
ends_on() {
  cp "$story" historia.txt
  printf '5 4 3 2 1 0 0 0 0 0 ' >puntos.dat
  printf 'ANA LUIS EVA PEPE JUAN - - - - - ' >zundis.dat
  launch "$game"
  for _ in $(seq 30); do in_menu && break; sleep 0.1; done
  in_menu || fail "no menu in the window"
  case $2 in
    game) goes_to 235 327 "a game" ;;
    story) goes_to 235 407 "the story" ;;
  esac
  sleep 0.3
  kill -s "$1" "$app_pid"
  local before=$failures
  ended_with 0
  [ "$failures" -eq "$before" ] || echo "  (on SIG$1 in the $2)"
  [ "$(cat puntos.dat zundis.dat)" = "5 4 3 2 1 0 0 0 0 0 ANA LUIS EVA PEPE JUAN - - - - - " ] ||
    fail "SIG$1 in the $2: the hall of fame changed"
  ls ./*.tmp >/dev/null 2>&1 && fail "SIG$1 in the $2: temporary files left: $(ls ./*.tmp)"
}

# not_the_games: the score files' places taken by a FIFO and by a link to /dev/zero.
not_the_games() {
  rm -f puntos.dat zundis.dat
  mkfifo puntos.dat
  ln -s /dev/zero zundis.dat
  launch "$game"
  for _ in $(seq 30); do in_menu && break; sleep 0.1; done
  in_menu || fail "a FIFO and /dev/zero in the files' places: no menu in the window"
  kill -s TERM "$app_pid"
  ended_with 0
  [ -p puntos.dat ] && [ "$(readlink zundis.dat)" = /dev/zero ] ||
    fail "the FIFO or the link to /dev/zero was replaced"
  rm -f puntos.dat zundis.dat
}

cd "$work" || exit 1
start_screen 1024x768
not_the_games
for _ in 1 2; do
  for where in menu game story; do
    for signal in TERM INT; do
      ends_on "$signal" "$where"
    done
  done
done
stop_screen

[ "$failures" -eq 0 ] && echo "signals test passed"
exit $((failures > 0))
