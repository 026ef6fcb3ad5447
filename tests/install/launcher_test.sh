#!/usr/bin/env bash
# Installs the game into a scratch prefix and starts it through its launcher in /usr/games
# without a display: the player's folder is made, with the story in it, and the game says in one
# line that it has no display and ends with status 1. The launcher passes the player's options
# on, after its own --data: a later --data counts instead.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/usr" > /dev/null
for file in games/karomzun libexec/karomzun/karomzun share/karomzun/historia.txt \
            share/applications/karomzun.desktop share/icons/hicolor/scalable/apps/karomzun.svg; do
  [ -e "$scratch/usr/$file" ] || { echo "not installed: $file"; exit 1; }
done

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$scratch/home" \
  "$scratch/usr/games/karomzun" 2> "$scratch/stderr" || status=$?
folder="$scratch/home/.local/share/karomzun"
cmp "$folder/historia.txt" "$scratch/usr/share/karomzun/historia.txt"
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
[ "$(wc -l < "$scratch/stderr")" -eq 1 ] || { echo "stderr:"; cat "$scratch/stderr"; exit 1; }

version=$(HOME="$scratch/home" "$scratch/usr/games/karomzun" --version)
[[ $version == "karomzun "[0-9]* ]] || { echo "--version by the launcher: '$version'"; exit 1; }
status=0
HOME="$scratch/home" "$scratch/usr/games/karomzun" --data "$scratch/nowhere" 2> "$scratch/stderr" ||
  status=$?
[ "$status" -eq 2 ] && grep -q "nowhere" "$scratch/stderr" ||
  { echo "a player's --data: status $status, stderr: $(cat "$scratch/stderr")"; exit 1; }
echo "launcher: ok"
