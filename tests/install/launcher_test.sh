#!/usr/bin/env bash
# Installs the game into a scratch prefix and starts it through its launcher in /usr/games as a
# player whom file permissions bind (the user nobody when the test runs as root), without a
# display. The install holds no file that only a Debian package has. The launcher makes the
# player's folder with the story in it, and the game says in one line that it has no display
# and ends with status 1. The player's options are passed on, and a --data folder of theirs is
# the one that gets the story (read as the game reads it, never from another option's value).
# The launcher goes on to the game when the folder is read-only or its story a dangling link,
# writing nothing through the link; it ignores a relative XDG_DATA_HOME, and refuses in one line
# when HOME is unset, having made nothing.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$scratch/usr" > /dev/null
for file in games/karomzun libexec/karomzun/karomzun share/karomzun/historia.txt \
            share/applications/karomzun.desktop share/icons/hicolor/scalable/apps/karomzun.svg \
            share/icons/hicolor/48x48/apps/karomzun.png \
            share/icons/hicolor/256x256/apps/karomzun.png; do
  [ -e "$scratch/usr/$file" ] || fail "not installed: $file"
done
for file in share/doc/karomzun/copyright share/doc/karomzun/changelog.gz share/lintian; do
  [ ! -e "$scratch/usr/$file" ] || fail "installed, though only a Debian package has it: $file"
done
launcher=$scratch/usr/games/karomzun
story=$scratch/usr/share/karomzun/historia.txt

player=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$scratch"
  player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# play FOLDER ENV... -- ARGS...: the launcher run by the player in FOLDER (made, and the
# player's) with only the environment given; sets status, out and err.
play() {
  local folder=$1
  shift
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  mkdir -p "$folder"
  [ ${#player[@]} -eq 0 ] || chown -R 65534:65534 "$folder"
  status=0
  (cd "$folder" && env -i PATH="$PATH" "${environment[@]}" "${player[@]}" "$launcher" "$@") \
    > "$scratch/out" 2> "$scratch/err" || status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
# a_players_home NAME: an empty home folder of the player's own.
a_players_home() {
  mkdir -p "$scratch/$1"
  [ ${#player[@]} -eq 0 ] || chown 65534:65534 "$scratch/$1"
  echo "$scratch/$1"
}
started_the_game() { [ "$status" -eq 0 ] && [[ $out == "karomzun "[0-9]* ]]; }

home=$(a_players_home home)
play "$home" HOME="$home" --
cmp -s "$home/.local/share/karomzun/historia.txt" "$story" || fail "no story in the player's folder"
[ "$status" -eq 1 ] && [ "$(wc -l <<< "$err")" -eq 1 ] ||
  fail "without a display: status $status, stderr: $err"

play "$home" HOME="$home" -- --version
started_the_game || fail "--version by the launcher: status $status, '$out'"
play "$home" HOME="$home" -- --data "$scratch/nowhere"
[ "$status" -eq 2 ] && grep -q nowhere <<< "$err" ||
  fail "a player's --data that is no folder: status $status, stderr: $err"

for form in separate joined; do
  home=$(a_players_home "home-$form")
  mine=$(a_players_home "mine-$form")
  if [ $form = separate ]; then play "$home" HOME="$home" -- --data "$mine" --version
  else play "$home" HOME="$home" -- --data="$mine" --version; fi
  started_the_game || fail "--data ($form): status $status, '$out' $err"
  cmp -s "$mine/historia.txt" "$story" || fail "--data ($form): no story in the player's folder"
  [ ! -e "$home/.local" ] || fail "--data ($form): the default folder was made too"
done

# The value of an option that takes one, as --help lists them, is never read as a --data.
for option in $("$scratch/usr/libexec/karomzun/karomzun" --help |
                sed -n 's/^  \(--[a-z]*\) [A-Z][A-Z]* .*/\1/p'); do
  home=$(a_players_home "home$option")
  mine=$(a_players_home "mine$option")
  play "$home" HOME="$home" -- "$option" --data "$mine" --version
  [ ! -e "$mine/historia.txt" ] || fail "the launcher read the value of $option as a --data"
done

home=$(a_players_home home-read-only)
folder=$home/.local/share/karomzun
mkdir -p "$folder"
[ ${#player[@]} -eq 0 ] || chown -R 65534:65534 "$home"
chmod 555 "$folder"
play "$home" HOME="$home" -- --version
started_the_game || fail "a read-only folder: status $status, stderr: $err"
[ ! -e "$folder/historia.txt" ] || fail "a read-only folder got a story"

home=$(a_players_home home-link)
folder=$home/.local/share/karomzun
mkdir -p "$folder"
ln -s "$home/elsewhere/historia.txt" "$folder/historia.txt"
mkdir "$home/elsewhere"
play "$home" HOME="$home" -- --version
started_the_game || fail "a dangling link for the story: status $status, stderr: $err"
[ -L "$folder/historia.txt" ] && [ ! -e "$home/elsewhere/historia.txt" ] ||
  fail "the story was written through a dangling link"

home=$(a_players_home home-relative)
play "$home/here" HOME="$home" XDG_DATA_HOME=relative -- --version
started_the_game && [ -e "$home/.local/share/karomzun/historia.txt" ] &&
  [ ! -e "$home/here/relative" ] || fail "a relative XDG_DATA_HOME was used: status $status"
play "$home/here" HOME="$home" XDG_DATA_HOME="$home/data" -- --version
[ -e "$home/data/karomzun/historia.txt" ] || fail "an absolute XDG_DATA_HOME was not used"

play "$scratch/homeless" -- --version
[ "$status" -eq 1 ] && [ "$(wc -l <<< "$err")" -eq 1 ] && grep -q HOME <<< "$err" ||
  fail "HOME unset: status $status, stderr: $err"
[ -z "$(ls -A "$scratch/homeless")" ] || fail "HOME unset: something was made"

[ "$failures" -eq 0 ] || exit 1
echo "launcher: ok"
