#!/bin/bash
# A game in a real window under Xvfb with openbox, minimised: it pauses as its P key pauses it,
# its clock standing still and no sound made, the title saying so, and goes on once the window
# is back and P is pressed. The story, which goes on while minimised, is not heard then and is heard again once
# the window is back. Skipped (77) without Xvfb or openbox.
# Usage: minimise_test.sh GAME WINDOW_PLAYER STORY
set -u
game=$(realpath "$1") player=$(realpath "$2") story=$(realpath "$3")
source "$(dirname "$0")/harness.sh"
command -v openbox >/dev/null || { echo "openbox is missing: skipped"; exit 77; }
mkdir "$work/game"
cp "$story" "$work/game/historia.txt"
cd "$work/game" || exit 1

start_screen 1024x768
start_desktop

audio=$work/audio.raw
# look ARGS...: the window player on the game's window (see player.cpp).
look() { "$player" "$window" "$@"; }
menu_shows() { look wait 5000 5 266 0000AA 635 266 0000AA 620 460 000000; }
scene_shows() { look wait 5000 300 5 5555FF 2 450 AA0000 610 420 00AA00; }
# The remaining time on the game scene, as an image of its box.
clock() { import -window "$window" -crop 62x47+2+332 +repage png24:"$work/clock-$1.png"; }
same_clock() { [ "$(compare -metric AE "$work/clock-$1.png" "$work/clock-$2.png" null: 2>&1)" = 0 ]; }
# sounded_from BYTES: a sample other than 0 recorded after the first BYTES of the recording.
sounded_from() { tail -c +"$(($1 + 1))" "$audio" | od -An -v -t d2 | grep -qv '^[ 0]*$'; }

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" launch "$game" --scale 1
if [ -n "$window" ]; then
  menu_shows || fail "no menu"
  # JUGAR, clicked again as a player would when the first click was lost to the new window.
  for _ in $(seq 5); do
    xdotool mousemove --window "$window" 230 327 click 1
    scene_shows 2>/dev/null && break
  done
  scene_shows || fail "JUGAR: no game scene"
  sleep 3  # past the sign, figures coming
  sounded_from 0 || fail "the game sounded nothing before it was minimised"
  xdotool windowminimize --sync "$window"
  sleep 0.5  # what was queued before has played
  heard=$(stat -c %s "$audio")
  sleep 3
  sounded_from "$heard" && fail "minimised, the game sounded"
  xdotool windowactivate --sync "$window"
  sleep 0.5
  clock back
  sleep 2
  clock later
  same_clock back later || fail "back from the minimised window, the clock ran without P"
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Karom Zundi - en pausa (P para seguir)" ] ||
    fail "back from the minimised window, the title says '$title'"
  xdotool key --window "$window" p
  sleep 2
  clock going
  same_clock later going && fail "P did not go on with the game"
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Karom Zundi" ] || fail "going on with P, the title says '$title'"
  kill -TERM "$app_pid"
  ended_with 0
fi

audio=$work/story.raw
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" launch "$game" --scale 1
if [ -n "$window" ]; then
  menu_shows || fail "no menu"
  # The story, clicked again until its chirps are heard.
  for _ in $(seq 5); do
    xdotool mousemove --window "$window" 230 407 click 1
    sleep 1
    sounded_from 0 && break
  done
  sounded_from 0 || fail "the story sounded nothing"
  xdotool windowminimize --sync "$window"
  sleep 0.5
  heard=$(stat -c %s "$audio")
  sleep 2
  sounded_from "$heard" && fail "minimised, the story sounded"
  xdotool windowactivate --sync "$window"
  back=$(stat -c %s "$audio")
  sleep 1
  sounded_from "$back" || fail "back from the minimised window, the story sounded nothing"
  kill -TERM "$app_pid"
  ended_with 0
fi
stop_desktop
stop_screen

[ "$failures" -eq 0 ] && echo "minimise test passed"
exit $((failures > 0))
