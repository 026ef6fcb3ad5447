#!/usr/bin/env bash
# Builds the .deb and checks that it holds the game and depends on the packages it needs.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch" > /dev/null)
deb=$(ls "$scratch"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 hershey-fonts-data console-data console-setup-linux; do
  grep -q "$package" <<< "$depends" || { echo "no dependency on $package: $depends"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/karomzun ./usr/libexec/karomzun/karomzun ./usr/share/karomzun/historia.txt \
            ./usr/share/applications/karomzun.desktop; do
  grep -q " $file\$" <<< "$contents" || { echo "not in the package: $file"; exit 1; }
done
echo "package: ok"
