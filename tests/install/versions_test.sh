#!/usr/bin/env bash
# The version is written where each reader looks for it: the project's (CMakeLists.txt, given
# here), the cpack .deb's changelog, debian/changelog (the version before its Debian revision)
# and the AppStream metainfo's latest release. They must all say the same.
# Usage: versions_test.sh SOURCE VERSION
set -euo pipefail
source=$1
version=$2
failures=0
check() {
  [ "$2" = "$version" ] || { echo "FAIL: $1 says '$2', CMakeLists.txt '$version'"; failures=$((failures + 1)); }
}
first_entry() { sed -n '1s/^karomzun (\([^)]*\)).*/\1/p' "$1"; }

check packaging/changelog "$(first_entry "$source/packaging/changelog")"
debian=$(first_entry "$source/debian/changelog")
check debian/changelog "${debian%-*}"
check "the metainfo" "$(grep -m 1 -o '<release version="[^"]*"' \
  "$source/packaging/net.karomzundi.karomzun.metainfo.xml" | cut -d '"' -f 2)"
[ "$failures" -eq 0 ] || exit 1
echo "versions: $version everywhere"
