#!/bin/bash
# A file dropped on the real window under Xvfb, through XDND as a file manager drops it: in the
# menu, a replay starts being watched (the title says so) and the data folder's files stay as
# they were; a file that is no replay is refused on stderr and the game stays in its menu.
# Skipped (77) without Xvfb.
# Usage: drop_test.sh GAME XDND_DROP STORY REPLAY
set -u
game=$(realpath "$1") xdnd_drop=$(realpath "$2") story=$(realpath "$3") replay=$(realpath "$4")
source "$(dirname "$0")/harness.sh"
mkdir "$work/data"
cp "$story" "$work/data/historia.txt"
cp "$replay" "$work/game.kzr"
printf 'not a replay\n' >"$work/notes.txt"
cd "$work" || exit 1

start_screen 1024x768

# the_data: the data folder's files and their sums, replays aside.
the_data() { (cd "$work/data" && find . -path ./replays -prune -o -type f -print0 | sort -z |
  xargs -0 -r md5sum); }

SDL_AUDIODRIVER=dummy launch "$game" --data "$work/data" --scale 1 --mute
if [ -n "$window" ]; then
  sleep 1
  before=$(the_data)
  "$xdnd_drop" "$window" "$work/notes.txt" || fail "the drop of a text file did not finish"
  for _ in $(seq 20); do
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    [[ $title == *"this is not a replay of Karom Zundi"* ]] && break
    sleep 0.1
  done
  [[ $title == *"this is not a replay of Karom Zundi"* ]] || fail "the title says '$title'"
  grep -qx "karomzun: this is not a replay of Karom Zundi" "$work/err" ||
    fail "no refusal on stderr for a text file"
  kill -0 "$app_pid" 2>/dev/null || fail "the game ended after a text file was dropped"

  "$xdnd_drop" "$window" "$work/game.kzr" || fail "the drop of a replay did not finish"
  watching=$(timeout 10 xdotool search --sync --name '^Karom Zundi - repeticion' 2>/dev/null |
    head -n1)
  [ -n "$watching" ] || fail "no window watching the dropped replay; title: \
$(xdotool getwindowname "$window" 2>/dev/null)"
  [ "$(the_data)" = "$before" ] || fail "the data folder's files changed"
  kill -0 "$app_pid" 2>/dev/null || fail "the program that watches is not the one started"
  kill -TERM "$app_pid"
  ended_with 0
fi
[ "$failures" -eq 0 ] || { cat "$work/err"; exit 1; }
echo "drop: ok"
