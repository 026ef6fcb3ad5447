#!/bin/sh
# Starts Karom Zundi in the player's own folder, where the hall of fame and the story live.
set -e
prefix=$(dirname "$(dirname "$(readlink -f "$0")")")
folder="${XDG_DATA_HOME:-$HOME/.local/share}/karomzun"
mkdir -p "$folder"
[ -e "$folder/historia.txt" ] || cp "$prefix/share/karomzun/historia.txt" "$folder/"
cd "$folder"
exec "$prefix/libexec/karomzun/karomzun"
