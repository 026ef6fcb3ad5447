#!/bin/bash
# The command line in a real window under Xvfb with openbox: the starting scale and its clamp,
# the whole screen, the data folder with the screenshots in it, the mute switch, and no window
# for a command line that cannot be followed. Skipped (77) without Xvfb.
# Usage: options_test.sh GAME STORY
set -u
game=$(realpath "$1") story=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
command -v openbox >/dev/null || { echo "openbox is missing: skipped"; exit 77; }
mkdir "$work/here" "$work/elsewhere" "$work/data"
cp "$story" "$work/here/historia.txt"
cp "$story" "$work/data/historia.txt"
cd "$work/here" || exit 1


quit() {
  kill -TERM "$app_pid"
  ended_with 0
}

size_of_window() {
  sleep 0.5
  xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'
}

# starts_at SIZE OPTION...: the window of the game started with the options has that size.
starts_at() {
  local wanted=$1
  shift
  SDL_AUDIODRIVER=dummy launch "$game" "$@"
  [ -n "$window" ] || return
  local size
  size=$(size_of_window)
  [ "$size" = "$wanted" ] || fail "with '$*' the window is $size, wanted $wanted"
  quit
}

# refused OPTION...: the game ends with status 2 and one line on stderr, and no window opens.
refused() {
  local status=0
  "$game" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "'$*': status $status, wanted 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] && [ ! -s "$work/out" ] ||
    fail "'$*': output $(cat "$work/out" "$work/err")"
  xdotool search --name '^Karom Zundi$' >/dev/null 2>&1 && fail "'$*' opened a window"
}

start_screen 2000x1500
start_desktop
starts_at 1920x1440
starts_at 1280x960 --scale 2
starts_at 1920x1440 --scale=9
starts_at 2000x1500 --fullscreen
starts_at 1920x1440 --fullscreen --window
refused --scale 0
refused --bogus
refused --data "$work/nowhere"
stop_desktop
stop_screen

# The data folder: the score files are made there, not in the current folder, and F12 writes
# karomzun-NNNN.png there, compressed, numbered one past the highest (a gap left free), never
# through a link that stands on a free name, and says so for a moment in the window's title.
start_screen 1024x768
cd "$work/elsewhere" || exit 1
ln -s "$work/linked.png" "$work/data/karomzun-0002.png"
SDL_AUDIODRIVER=dummy launch "$game" --data "$work/data"
if [ -n "$window" ]; then
  sleep 1
  for file in puntos.dat zundis.dat; do
    [ -f "$work/data/$file" ] || fail "--data: no $file in the data folder"
    [ -e "$work/elsewhere/$file" ] && fail "--data: $file made in the current folder"
  done
  xdotool key --window "$window" F12
  sleep 0.5
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Karom Zundi - captura guardada: karomzun-0003.png" ] ||
    fail "F12: the title says '$title'"
  xdotool key --window "$window" F12
  sleep 2
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Karom Zundi" ] || fail "F12: 2 s later the title says '$title'"
  quit
  for number in 0003 0004; do
    shot=$work/data/karomzun-$number.png
    [ "$(identify -format '%wx%h' "$shot" 2>/dev/null)" = 640x480 ] ||
      fail "F12: no picture karomzun-$number.png"
    [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -lt 50000 ] ||
      fail "F12: karomzun-$number.png is not compressed"
  done
  [ -e "$work/data/karomzun-0001.png" ] && fail "F12 filled the gap karomzun-0001.png"
  [ -e "$work/linked.png" ] && fail "F12 wrote through the link karomzun-0002.png"
  grep -q "karomzun-0004.png" "$work/out" || fail "F12: the file is not named on stdout"
  [ -z "$(ls "$work/elsewhere")" ] || fail "--data: made here: $(ls "$work/elsewhere")"
fi

# --mute: no sound reaches the audio device, even from the story's chirps that sound without
# it; the disk driver records what the device played.
chirps() {  # OPTION...: the story opened and left; the recording in $work/audio.raw
  rm -f "$work/audio.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" launch "$game" "$@"
  [ -n "$window" ] || return
  sleep 1
  xdotool mousemove --window "$window" 230 407 click 1
  sleep 2
  xdotool mousemove --window "$window" 320 240 click 1
  sleep 0.5
  quit
}
cd "$work/here" || exit 1
sounded() { [ -s "$work/audio.raw" ] && od -An -v -t d2 "$work/audio.raw" | grep -qv '^[ 0]*$'; }
chirps
sounded || fail "the story sounded nothing without --mute"
chirps --mute
sounded && fail "--mute: the story sounded"
stop_screen

[ "$failures" -eq 0 ] && echo "options test passed"
exit $((failures > 0))
