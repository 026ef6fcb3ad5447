#!/bin/bash
# The game's real window under Xvfb: its size at two screen sizes, its picture and pointer,
# where clicks land, the speaker's output, and its end by the close button, by ESC and
# without a display. Needs xvfb, xdotool, imagemagick; skipped (77) without Xvfb.
set -u
probe=$1 game=$2 wm_close=$3
source "$(dirname "$0")/harness.sh"
cd "$work" || exit 1

# wait_output LINE: the probe wrote LINE within 3 s.
wait_output() {
  for _ in $(seq 30); do grep -qx "$1" "$work/out" && return; sleep 0.1; done
  fail "no '$1' on the probe's output; it wrote: $(tr '\n' '|' <"$work/out")"
}

# colour_at X Y: the colour of a window pixel in a fresh screenshot, as srgb(r,g,b).
colour_at() {
  import -window "$window" png24:"$work/shot.png" 2>/dev/null
  convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
}

expect_colour() {  # X Y COLOUR WHAT
  local got
  got=$(colour_at "$1" "$2")
  [ "$got" = "$3" ] || fail "$4: pixel $1,$2 is $got, wanted $3"
}

# check_probe SCREEN SCALE: window size, picture, pointer and clicks at that scale.
check_probe() {
  local s=$2
  start_screen "$1"
  launch "$probe"
  local size
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
  [ "$size" = "$((640 * s))x$((480 * s))" ] || fail "on $1 the window is $size, wanted scale $s"
  sleep 0.3
  expect_colour $((150 * s)) $((120 * s)) "srgb(170,0,0)" "red box at scale $s"
  expect_colour $((50 * s)) $((300 * s)) "srgb(0,0,170)" "blue ground at scale $s"
  expect_colour 0 0 "srgb(255,255,85)" "top-left pixel at scale $s"
  expect_colour $((640 * s - 1)) $((480 * s - 1)) "srgb(85,255,85)" "bottom-right at scale $s"
  # The driver's reset put the pointer at the centre: the arrow's white body below its tip.
  expect_colour $((321 * s)) $((243 * s)) "srgb(255,255,255)" "arrow at the centre, scale $s"
  local x y
  for pixel in "10 20" "639 479" "0 0" "320 240" "150 120"; do
    read -r x y <<<"$pixel"
    xdotool mousemove --window "$window" $((x * s + s - 1)) $((y * s + s - 1)) click 1
    wait_output "click $x $y"
  done
  sleep 0.2
  expect_colour $((151 * s)) $((122 * s)) "srgb(255,255,255)" "arrow follows the mouse, scale $s"
  close_window
  ended_with 0
  stop_screen
}

# check_wait: while the program waits, the arrow follows the mouse, the picture under it whole.
check_wait() {
  start_screen 1024x768
  launch "$probe"
  sleep 0.3
  xdotool key --window "$window" w
  wait_output "waiting"
  xdotool mousemove --window "$window" 400 300
  sleep 0.5
  expect_colour 401 303 "srgb(255,255,255)" "arrow where the mouse went during the wait"
  expect_colour 321 243 "srgb(0,0,170)" "the arrow's old place during the wait"
  grep -qx waited "$work/out" && fail "the wait was over before the arrow was looked at"
  wait_output "waited"
  close_window
  ended_with 0
  stop_screen
}

# check_tone: a right click sounds 1000 Hz for as long as the probe sounded it (100 ms on the
# host's clock, or more on a busy machine), to the frame, in the disk driver's output. That
# driver keeps no real device's pace: it writes a block of 256 frames, then sleeps 5 ms (so it
# runs fast), and the time its thread stalls for on a busy machine is lost; the tone keeps its
# length all the same, but may end late by what the driver ran ahead during it.
check_tone() {
  start_screen 1024x768
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/tone.raw" launch "$probe"
  xdotool mousemove --window "$window" 50 50 click 3
  wait_output "tone [0-9]* [0-9]*"
  sleep 0.3
  close_window
  ended_with 0
  stop_screen
  local shortest longest
  read -r _ shortest longest < <(grep -x "tone [0-9]* [0-9]*" "$work/out")
  : "${shortest:=0}" "${longest:=0}"
  [ "$shortest" -ge 100000 ] || fail "the probe sounded its tone for $shortest us, wanted 100 ms"
  local measured
  measured=$(od -An -v -t d2 -w2 "$work/tone.raw" | awk '
    $1 != 0 { if (!first) first = NR; last = NR }
    NR > 1 && prev < 0 && $1 >= 0 { rises++ }
    { prev = $1 }
    END { printf "%d %d", last - first + 1, rises }')
  local frames rises
  read -r frames rises <<<"$measured"
  # 48 kHz frames, give or take one where each change falls between two; the driver runs ahead
  # by 3.2 frames a millisecond at most, from up to a block ahead as the tone starts.
  local least=$((shortest * 48 / 1000 - 1))
  local most=$((longest * 48 / 1000 + 1 + longest * 32 / 10000 + 256))
  [ "$frames" -ge "$least" ] && [ "$frames" -le "$most" ] ||
    fail "tone of $frames frames, wanted $least to $most"
  local hz=$((rises * 48000 / (frames > 0 ? frames : 1)))
  [ "$hz" -ge 970 ] && [ "$hz" -le 1030 ] || fail "tone of $hz Hz, wanted 1000"
}

# check_game_ends REPEATS: the game's window ends with status 0, by the close button and by ESC.
check_game_ends() {
  start_screen 1024x768
  for round in $(seq "$1"); do
    launch "$game"
    sleep 0.2
    if [ $((round % 2)) -eq 0 ]; then
      xdotool key --window "$window" Escape
    else
      close_window
    fi
    ended_with 0
  done
  stop_screen
}

check_no_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq 1 ] || fail "without a display: status $status, wanted 1"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "without a display, stderr is: $(cat "$work/err")"
}

check_probe 1024x768 1
check_probe 1600x1200 2
check_tone
check_wait
check_game_ends 6
check_no_display

[ "$failures" -eq 0 ] && echo "window test passed"
exit $((failures > 0))
