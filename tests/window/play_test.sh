#!/bin/bash
# The game played from its menu in a real window under Xvfb, as a player would, with real
# clicks and keys, read by its pixels; each run ends by "Salir" with status 0.
#   menu: the hall of fame and the story opened from the menu and left by a key and a click;
#         the screenshot key F12 leaves the hall of fame open.
#   game: a game in which the bores are thrown out and the ZUNDIS spared, left by "ESC-Salir"
#         into the hall of fame with a typed name, then checked in the score files and on the
#         hall of fame; then a game waited out to the replay question, answered NO. The
#         screenshot key F12, pressed in the paused game and amid the typed name, saves the
#         picture pixel for pixel and is typed into nothing. Each game's replay, kept in the
#         data folder, plays again in karomzun-verify to the score and name seen and to the
#         frames seen while it was played. The first game's replay, watched at 8 times its
#         speed, ends on its hall of fame, and Escape ends the watching with every file of the
#         data folder as it was.
# Needs xvfb and xdotool.
# Usage: play_test.sh menu|game GAME WINDOW_PLAYER STORY VERIFY
set -u
scenario=$1
game=$(realpath "$2") player=$(realpath "$3") story=$(realpath "$4") verify=$(realpath "$5")
source "$(dirname "$0")/harness.sh"
mkdir "$work/game"
cp "$story" "$work/game/historia.txt"
cd "$work/game" || exit 1

# look ARGS...: the window player on the game's window (see player.cpp).
look() { "$player" "$window" "$@"; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# click_until X Y CHECK...: clicks until CHECK holds, five times at most. The game's top bar
# and the replay question take a click only when its release falls in the 20 ms after a look
# at the button; a busy moment can miss it, and a player clicks again.
click_until() {
  local x=$1 y=$2
  shift 2
  for _ in $(seq 5); do
    click_at "$x" "$y"
    "$@" 2>/dev/null && return
  done
  "$@"
}
now_ms() { date +%s%3N; }

# verified FILE LEVEL SCORE NAME: the replay FILE plays again to LEVEL, SCORE and NAME; the
# verifier refuses one whose frames differ from those its recording saw.
verified() {
  local out
  out=$("$verify" "$1" 2>&1) || { fail "$1 does not verify: $out"; return 1; }
  [[ $out == "level: $2"$'\n'"score: $3"$'\n'"name: $4"$'\n'"frames: "* ]] ||
    fail "$1 verifies as '$out', wanted level $2, score $3, name '$4'"
}

# screenshot_shows_the_picture FILE: F12 saves the picture that stands still on the window as
# FILE, pixel for pixel, 640x480 in at most 16 colours and without the pointer. The window
# holds the pointer, so it is read twice with the pointer at two places, and the second
# reading fills in the box of the arrow in the first.
screenshot_shows_the_picture() {
  local file=$1
  xdotool mousemove --window "$window" 400 300
  xdotool key --window "$window" F12
  for _ in $(seq 30); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] || { fail "F12: no $file"; return 1; }
  sleep 0.3
  import -window "$window" png24:"$work/pointer_here.png"
  xdotool mousemove --window "$window" 200 380
  sleep 0.3
  import -window "$window" png24:"$work/pointer_there.png"
  convert "$work/pointer_here.png" \( "$work/pointer_there.png" -crop 16x24+400+300 \) \
    -geometry +400+300 -composite "$work/picture.png"
  local size colours type differing
  read -r size colours type <<<"$(identify -format '%wx%h %k %[type]' "$file")"
  [ "$size" = 640x480 ] && [ "$colours" -le 16 ] && [[ $type == Palette* ]] ||
    fail "F12: $file is $size in $colours colours, $type"
  differing=$(compare -metric AE "$file" "$work/picture.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "F12: $file differs from the picture in $differing pixels"
  differing=$(compare -metric AE "$file" "$work/pointer_here.png" null: 2>&1)
  [ "$differing" != 0 ] || fail "F12: no pointer on the window to leave out"
}

# The screens, told apart by pixels that only they have: the menu's blue bar across the
# screen and a white "JUGAR"; the game's top bar, earth and cactus; the hall of fame's red
# title; the replay question's white-bordered box with "SI" framed in yellow.
menu_shows() {  # [MS]
  look wait "${1:-5000}" 5 266 0000AA 635 266 0000AA 620 460 000000 &&
    look seek 2000 211 311 299 344 FFFFFF
}
scene_shows() { look wait 5000 300 5 5555FF 2 450 AA0000 610 420 00AA00; }
hall_of_fame_shows() { look seek 5000 185 90 460 125 AA0000; }
question_shows() {  # MS: how long to wait for it
  look wait "$1" 170 200 FFFFFF 470 200 FFFFFF 300 170 FFFFFF 300 275 FFFFFF 180 265 000000 \
    240 250 FFFF55 270 250 FFFF55 255 235 FFFF55 345 250 000000 375 250 000000
}

# Menu rows, clicked inside their boxes.
jugar() { click_at 230 327; }
los_zundis() { click_at 230 367; }
historia() { click_at 230 407; }
salir() { click_at 230 447; }

# A game with real clicks: 8 bores thrown out, at least one ZUNDI spared, then "ESC-Salir"
# and the name "Ana Mar" typed into the hall of fame; the first key also closes the table.
play_a_game() {
  jugar
  scene_shows || { fail "JUGAR: no game scene"; return 1; }
  sleep 2  # past the sign, into the game's loop
  xdotool key --window "$window" p
  screenshot_shows_the_picture karomzun-0001.png
  xdotool key --window "$window" p
  look play 8 40 || { fail "the player could not play the game out"; return 1; }
  click_until 100 10 hall_of_fame_shows 1000 ||
    { fail "ESC-Salir with 8 points: no hall of fame"; return 1; }
  xdotool type --window "$window" --delay 50 "Ana"
  screenshot_shows_the_picture karomzun-0002.png
  xdotool type --window "$window" --delay 50 " Mar"
  xdotool key --window "$window" Return
  menu_shows || { fail "after the name: no menu"; return 1; }
  local scores names
  scores=$(cat puntos.dat) names=$(cat zundis.dat)
  [ "$scores" = "8 0 0 0 0 0 0 0 0 0 " ] || fail "puntos.dat holds '$scores'"
  [ "$names" = "Ana_Mar$(printf ' %.0s----------' {1..9}) " ] || fail "zundis.dat holds '$names'"
  verified replays/last.kzr 15 8 Ana_Mar
  local entries=(replays/entry-*.kzr)
  [ "${#entries[@]}" -eq 1 ] && cmp -s "${entries[0]}" replays/last.kzr ||
    fail "the entry's replay is not kept beside the last game's: ${entries[*]}"
}

# The hall of fame from the menu: its title, and in the top row (blue) a name of letters or
# of hyphens; only letters reach above the hyphens' stroke at y 160. ESC closes the table and
# is swallowed, so the program goes on with the menu.
visit_hall_of_fame() {  # letters|hyphens
  los_zundis
  hall_of_fame_shows || { fail "LOS ZUNDIS: no hall of fame"; return 1; }
  sleep 0.2
  local above stroke
  above=$(look count 190 150 300 157 0000AA) stroke=$(look count 190 160 300 160 0000AA)
  case $1 in
    letters) [ "$above" -gt 0 ] || fail "hall of fame: no letters in the top row" ;;
    hyphens) [ "$above" -eq 0 ] && [ "$stroke" -gt 40 ] || fail "hall of fame: no hyphens on top" ;;
  esac
  # The screenshot key is no key of the game's: the table, which any key closes, stays.
  xdotool key --window "$window" F12
  menu_shows 1000 2>/dev/null && { fail "F12 closed the hall of fame"; return 1; }
  xdotool key --window "$window" Escape
  menu_shows || { fail "ESC on the hall of fame: no menu"; return 1; }
  kill -0 "$app_pid" || { fail "ESC on the hall of fame ended the program"; return 1; }
}

# The story from the menu: its text starts at pixel (112, 16) in white; a click stops it.
visit_story() {
  historia
  look seek 3000 112 16 119 31 FFFFFF || { fail "HISTORIA: no text at (112, 16)"; return 1; }
  click_at 320 240
  menu_shows || { fail "a click on the story: no menu"; return 1; }
}

# A game without a click lasts 50 s (after the sign's 1.7 s), then asks the replay question
# with SI chosen; pointing at NO chooses NO, and a click on it goes back to the menu.
wait_out_a_game() {
  jugar
  scene_shows || { fail "JUGAR again: no game scene"; return 1; }
  local start
  start=$(now_ms)
  question_shows 60000 || { fail "no replay question within 60 s"; return 1; }
  local took=$(($(now_ms) - start))
  [ "$took" -ge 50000 ] && [ "$took" -le 57000 ] || fail "the game took $took ms, wanted ~51700"
  xdotool mousemove --window "$window" 360 250
  look wait 2000 345 250 FFFF55 375 250 FFFF55 240 250 000000 270 250 000000 ||
    fail "pointing at NO does not frame it"
  click_until 360 250 menu_shows 1000 || { fail "NO: no menu"; return 1; }
  verified replays/last.kzr 15 0 ""
}

# The entry's replay watched fast to its end, then left by Escape: nothing saved or removed.
watch_the_entry() {
  local entries=(replays/entry-*.kzr)
  cp -r . "$work/before"
  launch "$game" --mute --replay "${entries[0]}"
  [ -n "$window" ] || return 1
  scene_shows || { fail "--replay: no game scene"; return 1; }
  xdotool key --window "$window" 8
  hall_of_fame_shows || { fail "--replay at 8 times: no hall of fame at the end"; return 1; }
  sleep 0.5
  kill -0 "$app_pid" || fail "--replay ended by itself"
  xdotool key --window "$window" Escape
  ended_with 0
  diff -r "$work/before" . >/dev/null || fail "watching changed the data folder: $(diff -rq "$work/before" .)"
}

start_screen 1024x768
launch "$game"
if [ -n "$window" ]; then
  menu_shows || fail "no menu at the start"
  case $scenario in
    menu) visit_hall_of_fame hyphens && visit_story ;;
    game) play_a_game && visit_hall_of_fame letters && wait_out_a_game ;;
  esac
  salir
  ended_with 0
  [ "$scenario" = game ] && watch_the_entry
fi
stop_screen

[ "$failures" -eq 0 ] && echo "play test passed"
exit $((failures > 0))
