#!/bin/bash
# A key held as the game's window gains the focus is no press made in the game: with Escape held
# before the window appears, and held in another window as the focus comes back, the game stays
# in its menu while X repeats the key to it; Escape pressed right after the focus came back
# quits it. Under Xvfb with openbox, which gives new windows the focus; the other window is the
# window test's probe. Skipped (77) without Xvfb or openbox.
# Usage: focus_test.sh GAME PROBE WINDOW_PLAYER
set -u
game=$(realpath "$1") probe=$(realpath "$2") player=$(realpath "$3")
source "$(dirname "$0")/harness.sh"
command -v openbox >/dev/null || { echo "openbox is missing: skipped"; exit 77; }
cd "$work" || exit 1

menu_shows() { "$player" "$window" wait 5000 5 266 0000AA 635 266 0000AA 620 460 000000; }

# focused_on WINDOW: X gives the keyboard's input to WINDOW within 3 s.
focused_on() {
  for _ in $(seq 30); do [ "$(xdotool getwindowfocus)" = "$1" ] && return; sleep 0.1; done
  return 1
}

# holds_escape_in_menu WHEN: with Escape held (since before the focus came, by xdotool) for
# 1.5 s in the focused window, past X's delay before it repeats a key, the game stays in its menu.
holds_escape_in_menu() {
  focused_on "$window" || fail "$1: the game's window never had the focus"
  sleep 1.5
  xdotool keyup Escape
  kill -0 "$app_pid" 2>/dev/null || { fail "$1: the held Escape quit the game"; return; }
  menu_shows 2>/dev/null || fail "$1: the held Escape left the menu"
}

start_screen 1024x768
start_desktop

xdotool keydown Escape
launch "$game" --scale 1 --mute
holds_escape_in_menu "held as the window appeared"
if ! kill -0 "$app_pid" 2>/dev/null; then
  wait "$app_pid"
  launch "$game" --scale 1 --mute  # a game of its own for the next case
fi

"$probe" >/dev/null 2>&1 &
probe_pid=$!
other=$(timeout 10 xdotool search --sync --pid "$probe_pid" 2>/dev/null | head -n1)
if [ -z "$other" ] || ! focused_on "$other"; then
  fail "the other window did not take the focus"
else
  xdotool keydown Escape
  xdotool windowactivate --sync "$window"
  holds_escape_in_menu "held as the focus came back"
  xdotool windowactivate --sync "$other"
  focused_on "$other" || fail "the other window did not take the focus again"
  xdotool windowactivate --sync "$window"
  focused_on "$window" && xdotool key Escape
  ended_with 0
fi
kill "$probe_pid" && wait "$probe_pid" 2>/dev/null
stop_desktop
stop_screen

[ "$failures" -eq 0 ] && echo "focus test passed"
exit $((failures > 0))
