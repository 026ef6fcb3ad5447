#!/usr/bin/env bash
# Builds the .deb with cpack, under a umask that leaves files open to the group, and checks it as
# Debian would: lintian finds no error and no warning; the file is named name_version_arch.deb;
# it holds exactly the expected files, each folder and file open to all to read and none to
# write but its owner, and it depends on the libraries dpkg-shlibdeps finds and on the font
# packages; its manual page renders without a warning and describes every option of --help; its
# AppStream metainfo and its .desktop entry pass their validators, and the screenshot that the
# metainfo names is the one in packaging/ at the size it says.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(umask 0002 && cd "$build" && cpack -G DEB -B "$scratch" > /dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$scratch/karomzun_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb, but: $(ls "$scratch")"; exit 1; }

lintian_out=$(lintian --fail-on error,warning "$deb" 2> /dev/null) || fail "lintian: $lintian_out"
grep -E '^[EW]: ' <<< "$lintian_out" && fail "lintian reports errors or warnings"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libsdl2-2.0-0 libstdc++6 zlib1g hershey-fonts-data console-data \
               console-setup-linux; do
  grep -q "\\b$package\\b" <<< "$depends" || fail "no dependency on $package: $depends"
done

expected="./usr/games/karomzun
./usr/libexec/karomzun/karomzun
./usr/share/applications/karomzun.desktop
./usr/share/doc/karomzun/changelog.gz
./usr/share/doc/karomzun/copyright
./usr/share/doc/karomzun/fonts.md
./usr/share/icons/hicolor/256x256/apps/karomzun.png
./usr/share/icons/hicolor/48x48/apps/karomzun.png
./usr/share/icons/hicolor/scalable/apps/karomzun.svg
./usr/share/karomzun/historia.txt
./usr/share/lintian/overrides/karomzun
./usr/share/man/man6/karomzun.6.gz
./usr/share/metainfo/net.karomzundi.karomzun.metainfo.xml"
files=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sort)
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"
modes=$(dpkg-deb -c "$deb" | awk '{print $1, $6}' |
  grep -v -E '^(drwxr-xr-x|-rw-r--r--) |^-rwxr-xr-x \./usr/(games|libexec)/') ||
  :
[ -z "$modes" ] || fail "modes:"$'\n'"$modes"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
page=$root/usr/share/man/man6/karomzun.6.gz
man_warnings=$(man --warnings -l "$page" 2>&1 > /dev/null) || fail "man failed"
[ -z "$man_warnings" ] || fail "man --warnings: $man_warnings"
manual=$(MANWIDTH=200 man -l "$page" 2> /dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT; do
  grep -q "^$section\$" <<< "$manual" || fail "the manual has no $section"
done
for option in $("$root/usr/libexec/karomzun/karomzun" --help | grep -o '^  --[a-z]*'); do
  grep -q "^ *$option\\b" <<< "$manual" || fail "the manual does not describe $option"
done

metainfo=$root/usr/share/metainfo/net.karomzundi.karomzun.metainfo.xml
source=$(sed -n 's/^karomzun_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
read -r width height shot <<< "$(sed -n \
  's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/<]*\)</image>.*|\1 \2 \3|p' \
  "$metainfo")"
[ "$(identify -format '%wx%h' "$source/packaging/$shot" 2> /dev/null)" = "${width}x$height" ] ||
  fail "the metainfo's screenshot '$shot' is not packaging/$shot at ${width}x$height"
appstream=$(appstreamcli validate --pedantic --no-net \
  "$root/usr/share/metainfo/net.karomzundi.karomzun.metainfo.xml" 2>&1) ||
  fail "appstreamcli: $appstream"
grep -E '^[EW]: ' <<< "$appstream" && fail "appstreamcli reports errors or warnings"
desktop=$(desktop-file-validate "$root/usr/share/applications/karomzun.desktop" 2>&1) ||
  fail "desktop-file-validate failed"
[ -z "$desktop" ] || fail "desktop-file-validate: $desktop"

[ "$failures" -eq 0 ] || exit 1
echo "package: ok"
