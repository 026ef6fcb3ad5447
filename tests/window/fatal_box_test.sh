#!/bin/bash
# A fatal start-up error shows in a message box when stderr is no terminal, as for a game
# started from the desktop's menu: with a font folder hidden (an empty mount in a namespace of
# the test's own) the box comes up on the display, and once dismissed the game ends with
# status 1 and its one line on stderr. With stderr on a terminal no box comes up; without a
# display, where no box can show, the game ends at once all the same. Skipped (77) without
# Xvfb or where namespaces are not allowed.
# Usage: fatal_box_test.sh GAME
set -u
game=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
unshare -rm true 2>/dev/null || { echo "no mount namespaces here: skipped"; exit 77; }
cd "$work" || exit 1
line="karomzun: cannot read the font file /usr/share/hershey-fonts/rowmant.jhf*hershey-fonts-data)"

without_fonts() {  # COMMAND...: the command with the stroked fonts' folder empty
  SDL_AUDIODRIVER=dummy unshare -rm sh -c \
    'mount -t tmpfs none /usr/share/hershey-fonts && exec "$@"' sh "$@"
}

# box_shown: the message box's window id, when it shows (xdotool's search misses it).
box_shown() {
  xwininfo -root -tree |
    awk '/"Karom Zundi cannot start"/ { print $1; found = 1 } END { exit !found }'
}

# one_line FILE WHAT: FILE holds the error's line and nothing else.
one_line() {
  local text
  text=$(tr -d '\r' <"$1")
  # shellcheck disable=SC2053
  [[ $text == $line ]] && [ "$(wc -l <<<"$text")" -eq 1 ] || fail "$2: '$text'"
}

start_screen 1024x768
without_fonts "$game" >"$work/out" 2>"$work/err" &
app_pid=$!
box_window=
for _ in $(seq 100); do
  box_window=$(box_shown) && break
  sleep 0.1
done
if [ -z "$box_window" ]; then
  fail "stderr in a file: no message box"
else
  kill -0 "$app_pid" 2>/dev/null || fail "the game ended before the box was dismissed"
  xdotool key --window "$box_window" Return
fi
ended_with 1
one_line "$work/err" "stderr in a file"

# A terminal for stderr (and stdout): script(1) runs the game on a pseudo-terminal.
status=0
timeout 10 script -qefc "$(printf '%q ' unshare -rm sh -c \
  'mount -t tmpfs none /usr/share/hershey-fonts && exec "$1"' sh "$game")" "$work/typescript" \
  >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "stderr on a terminal: status $status, wanted 1 (124: a box waited)"
box_shown >/dev/null && fail "stderr on a terminal: a message box"
grep -q "cannot read the font file" "$work/typescript" || fail "stderr on a terminal: no line"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$game" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "no display: status $status, wanted 1 (124: it hung)"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "no display: stderr '$(cat "$work/err")'"
stop_screen

[ "$failures" -eq 0 ] && echo "fatal box test passed"
exit $((failures > 0))
