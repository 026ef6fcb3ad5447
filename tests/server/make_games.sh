#!/usr/bin/env bash
# Makes the server tests' games: six at each level, each by world_games in a folder of its own
# (the game keeps its hall of fame there), four at a time.
# Usage: make_games.sh WORLD_GAMES FOLDER
set -euo pipefail
games=$1
folder=$2
rm -rf "$folder"
running=0
for level in 15 12 9 6; do
  for game in 1 2 3 4 5 6; do
    if [ "$running" -eq 4 ]; then
      wait -n
      running=$((running - 1))
    fi
    mkdir -p "$folder/$level-$game"
    (cd "$folder/$level-$game" && exec "$games" "../$level-$game.kzr" "$level" "$level$game$game") &
    running=$((running + 1))
  done
done
while [ "$running" -gt 0 ]; do
  wait -n
  running=$((running - 1))
done
made=$(find "$folder" -name "*.kzr" | wc -l)
echo "$made games made"
[ "$made" -eq 24 ]
