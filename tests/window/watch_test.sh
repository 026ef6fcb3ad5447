#!/bin/bash
# A replay watched in a real window under Xvfb: the title says that a replay plays, at what speed,
# that it stands paused, and that it has ended and Escape closes it. Skipped (77) without Xvfb.
# Usage: watch_test.sh GAME REPLAY
set -u
game=$(realpath "$1") replay=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
cd "$work" || exit 1

start_screen 1024x768

# title_is TEXT: the window's title becomes TEXT within 5 s.
title_is() {
  local title
  for _ in $(seq 50); do
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    [ "$title" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the title says '$title', wanted '$1'"
}

"$game" --replay "$replay" --scale 1 >"$work/out" 2>"$work/err" &
app_pid=$!
window=$(timeout 10 xdotool search --sync --name '^Karom Zundi' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window"
if [ -n "$window" ]; then
  title_is "Karom Zundi - repeticion (Esc para salir)"
  xdotool key --window "$window" 2
  title_is "Karom Zundi - repeticion x2 (Esc para salir)"
  xdotool key --window "$window" space
  title_is "Karom Zundi - repeticion en pausa (P para seguir)"
  xdotool key --window "$window" space
  title_is "Karom Zundi - repeticion x2 (Esc para salir)"
  xdotool key --window "$window" 8
  title_is "Karom Zundi - repeticion x8 (Esc para salir)"
  # The replay's game lasts a few seconds at 8 times its pace.
  for _ in $(seq 30); do
    [ "$(xdotool getwindowname "$window")" = "Karom Zundi - fin de la repeticion (Esc para salir)" ] &&
      break
    sleep 1
  done
  title_is "Karom Zundi - fin de la repeticion (Esc para salir)"
  xdotool key --window "$window" Escape
  ended_with 0
fi

[ "$failures" -eq 0 ] || exit 1
echo "watch: ok"
