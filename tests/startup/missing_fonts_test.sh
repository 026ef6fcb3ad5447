#!/usr/bin/env bash
# Without a font file the game says in one line which file it lacks and which Debian package
# has it, and ends with status 1. Each font folder is hidden in turn by an empty mount in a
# namespace of the test's own; where namespaces are not allowed the test is skipped.
set -uo pipefail
game=$1
unshare -rm true 2> /dev/null || { echo "no mount namespaces here: skipped"; exit 77; }

check() {  # FOLDER FILE PACKAGE
  local err status
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        unshare -rm sh -c 'mount -t tmpfs none "$1" && exec "$2"' sh "$1" "$game" 2>&1 > /dev/null)
  status=$?
  [ "$status" -eq 1 ] || { echo "without $1: status $status, wanted 1"; return 1; }
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "without $1: stderr '$err'"; return 1; }
  case $err in
    *"$1/$2"*"$3"*) ;;
    *) echo "without $1: '$err' names not $2 and $3"; return 1 ;;
  esac
}

check /usr/share/hershey-fonts rowmant.jhf hershey-fonts-data &&
  check /usr/share/consolefonts default8x16.psf.gz console-data &&
  echo "missing fonts: ok"
