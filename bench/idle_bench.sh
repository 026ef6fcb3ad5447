#!/bin/bash
# The cost of idling: CPU share of the game and of its X server over SECONDS (20) in the menu,
# in a game with no input and in a game with the pointer moving at 120 Hz, each beside Debian's
# dosbox idle at its prompt under an X server of its own, measured over the same seconds (with
# the pointer moving over it too when it moves over the game).
# Every program runs under its own Xvfb (1024x768, so scale 1, Mesa's software GL).
# Usage: idle_bench.sh GAME STORY POINTER_MOVER [SECONDS]
set -eu
game=$(realpath "$1")
story=$(realpath "$2")
mover=$(realpath "$3")
seconds=${4:-20}
warm_up=3
# The reference, installed here rather than by the test command's dependencies.
command -v dosbox >/dev/null || apt-get install -y -o DPkg::Lock::Timeout=600 dosbox >/dev/null

work=$(mktemp -d)
pids=()
stop() {
  for p in "${pids[@]}" $(cat "$work"/*.xvfb 2>/dev/null); do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT

# screen NAME: starts an X server and prints its display.
screen() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/$1.display" >/dev/null 2>&1 &
  echo "$!" >"$work/$1.xvfb"
  for _ in $(seq 100); do [ -s "$work/$1.display" ] && break; sleep 0.1; done
  echo ":$(head -n1 "$work/$1.display")"
}

# cpu PID: clock ticks used by the process so far, all its threads.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# share BEFORE AFTER: per cent of one core over the measured seconds.
share() { awk -v a="$1" -v b="$2" -v s="$seconds" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "%5.2f", 100 * (b - a) / hz / s }'; }

# start_game NAME: the game in its own folder and X server; sets game_pid, game_x, window.
start_game() {
  mkdir -p "$work/$1"
  cp "$story" "$work/$1/historia.txt"
  export DISPLAY
  DISPLAY=$(screen "$1")
  (cd "$work/$1" && exec "$game") >/dev/null 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  game_x=$(cat "$work/$1.xvfb")
  window=$(timeout 10 xdotool search --sync --name '^Karom Zundi$' | head -n1)
}

# The reference: dosbox at its prompt, with a home of its own for its configuration.
mkdir "$work/dosbox"
dosbox_display=$(screen dosbox)
DISPLAY=$dosbox_display HOME="$work/dosbox" SDL_AUDIODRIVER=dummy dosbox >/dev/null 2>&1 &
dosbox_pid=$!
pids+=("$dosbox_pid")
dosbox_x=$(cat "$work/dosbox.xvfb")
dosbox_window=$(DISPLAY=$dosbox_display timeout 10 xdotool search --sync --name DOSBox | head -n1)

printf '%-28s %8s %8s %8s   %8s %8s %8s\n' "% of one core over ${seconds} s" game "its X" sum \
  dosbox "its X" sum
for scene in menu game pointer; do
  start_game "$scene"
  sleep 1
  if [ "$scene" != menu ]; then
    xdotool mousemove --window "$window" 230 327 click 1  # JUGAR
    sleep 1
    xdotool mousemove --window "$window" 600 470  # out of the way, still over the window
  fi
  sleep "$warm_up"
  if [ "$scene" = pointer ]; then
    "$mover" "$window" 120 "$seconds" &
    pids+=($!)
    DISPLAY=$dosbox_display "$mover" "$dosbox_window" 120 "$seconds" &
    pids+=($!)
  fi
  before=("$(cpu "$game_pid")" "$(cpu "$game_x")" "$(cpu "$dosbox_pid")" "$(cpu "$dosbox_x")")
  sleep "$seconds"
  after=("$(cpu "$game_pid")" "$(cpu "$game_x")" "$(cpu "$dosbox_pid")" "$(cpu "$dosbox_x")")
  g=$(share "${before[0]}" "${after[0]}") gx=$(share "${before[1]}" "${after[1]}")
  d=$(share "${before[2]}" "${after[2]}") dx=$(share "${before[3]}" "${after[3]}")
  label=$scene
  [ "$scene" = game ] && label="game, no input"
  [ "$scene" = pointer ] && label="game, pointer at 120 Hz"
  printf '%-28s %8s %8s %8.2f   %8s %8s %8.2f\n' "$label" "$g" "$gx" "$(echo "$g + $gx" | bc)" \
    "$d" "$dx" "$(echo "$d + $dx" | bc)"
  kill "$game_pid" "$game_x"
  wait "$game_pid" "$game_x" 2>/dev/null || true
done
