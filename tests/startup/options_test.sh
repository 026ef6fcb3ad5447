#!/usr/bin/env bash
# The command line without a display: --help and --version answer on stdout with status 0;
# every option that starts the game is taken (the game goes on to look for its display and
# ends with status 1 for want of one); an unknown option or a bad value is refused with one
# line on stderr naming it and status 2, before any window is tried.
set -uo pipefail
game=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/a-file"
failures=0

program=(env -u DISPLAY -u WAYLAND_DISPLAY "$game")
source "$(dirname "$0")/../support/command_cases.sh"

usage="*; usage: karomzun [[]--fullscreen | --window] [[]--scale N] [[]--mute] [[]--data DIR]*"
no_display="karomzun: cannot open the game's window: no display*"

case_ 0 "Usage: karomzun [[]OPTION]...*--scale N*--data DIR*" '' --help
case_ 0 "Usage: karomzun*" '' --help --bogus
case_ 0 "karomzun [0-9]*.[0-9]*.[0-9]*" '' --version
case_ 0 "karomzun [0-9]*" '' --scale 2 --version

case_ 1 '' "$no_display"
case_ 1 '' "$no_display" --fullscreen
case_ 1 '' "$no_display" --window
case_ 1 '' "$no_display" --fullscreen --window
case_ 1 '' "$no_display" --scale 3
case_ 1 '' "$no_display" --scale=1
case_ 1 '' "$no_display" --scale 99
case_ 1 '' "$no_display" --mute
case_ 1 '' "$no_display" --data "$scratch"
case_ 1 '' "$no_display" --data=.
case_ 1 '' "$no_display" --mute --scale 2 --fullscreen --data "$scratch"
# --verify plays a replay without any display; a file that is none is refused with status 1.
case_ 1 '' "karomzun: this is not a replay of Karom Zundi" --verify "$scratch/a-file"
case_ 1 '' "karomzun: cannot open $scratch/none (No such file or directory)" --verify "$scratch/none"
case_ 1 '' "$no_display" --replay "$scratch/a-file"
case_ 1 '' "$no_display" --world http://127.0.0.1:9/

case_ 2 '' "karomzun: unknown option '--bogus'$usage" --bogus
case_ 2 '' "karomzun: unknown option '-h'$usage" -h
case_ 2 '' "karomzun: unknown option 'play'$usage" play
case_ 2 '' "karomzun: unknown option '--'$usage" --
case_ 2 '' "karomzun: unknown option '--bogus'$usage" --mute --bogus
case_ 2 '' "*--scale needs a value$usage" --scale
case_ 2 '' "*--world wants the world server's http:// or https:// URL, not 'ftp://x'$usage" \
  --world ftp://x
case_ 2 '' "*--world needs a value$usage" --world
case_ 2 '' "*--scale*'0'$usage" --scale 0
case_ 2 '' "*--scale*'-1'$usage" --scale -1
case_ 2 '' "*--scale*'x'$usage" --scale x
case_ 2 '' "*--scale*'2x'$usage" --scale 2x
case_ 2 '' "*--scale*' 2'$usage" --scale " 2"
case_ 2 '' "*--scale*'99999999999'$usage" --scale 99999999999
case_ 2 '' "*--scale*''$usage" --scale=
case_ 2 '' "*--data needs a value$usage" --data
case_ 2 '' "*--verify needs a value$usage" --verify
case_ 2 '' "*--replay needs a value$usage" --replay
case_ 2 '' "*--data wants a folder$usage" --data=
case_ 2 '' "*'$scratch/nowhere'*No such file or directory*$usage" --data "$scratch/nowhere"
case_ 2 '' "*'$scratch/a-file'*Not a directory*$usage" --data "$scratch/a-file"
case_ 2 '' "*--mute takes no value$usage" --mute=yes
case_ 2 '' "*--fullscreen takes no value$usage" --fullscreen=1
case_ 2 '' "*--help takes no value$usage" --help=me

[ "$failures" -eq 0 ] || exit 1
echo "options: ok"
