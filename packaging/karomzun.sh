#!/bin/sh
# Starts Karom Zundi with the player's own folder as its data folder, where the hall of fame,
# the story and the screenshots live; the player's options are passed on.
set -e
prefix=$(dirname "$(dirname "$(readlink -f "$0")")")
folder="${XDG_DATA_HOME:-$HOME/.local/share}/karomzun"
mkdir -p "$folder"
[ -e "$folder/historia.txt" ] || cp "$prefix/share/karomzun/historia.txt" "$folder/"
exec "$prefix/libexec/karomzun/karomzun" --data "$folder" "$@"
