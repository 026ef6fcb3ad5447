#!/bin/bash
# The game's window under Xvfb carries its icon (_NET_WM_ICON, which window managers show): the
# menus' icon drawn at 32 x 32, pixel for pixel.
# Needs xvfb, xdotool, x11-utils (xprop), librsvg2-bin and imagemagick.
# Usage: icon_test.sh GAME ICON_SVG
set -u
game=$(realpath "$1") svg=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
mkdir "$work/game"
cd "$work/game" || exit 1

# The SVG at 32 x 32 as the property's words: width, height, then 0xAARRGGBB a pixel.
rsvg-convert -w 32 -h 32 -o "$work/icon.png" "$svg"
wanted="32, 32"
while read -r r g b a; do
  wanted+=", $((a << 24 | r << 16 | g << 8 | b))"
done < <(convert "$work/icon.png" -depth 8 rgba:- | od -An -v -tu1 -w4)

start_screen 1024x768
launch "$game" --mute
shown=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON)
[ "${shown#_NET_WM_ICON=}" = "$wanted" ] ||
  fail "the window's icon is not the SVG's drawing: ${shown:0:80}..."
xdotool keydown --window "$window" Escape
ended_with 0

[ "$failures" -eq 0 ] || exit 1
echo "icon: ok"
