#!/usr/bin/env bash
# The recorded games kept here play again to the level, score, name and frames written beside
# each (NAME.out), natively and in WebAssembly alike. They break when the rules change on
# purpose: scripts/replay-fixtures then records them again.
# Usage: fixtures_test.sh VERIFY...   (the verifier's command; it is given each replay's path)
set -u
verify=("$@")
here=$(realpath "$(dirname "$0")")
failures=0
for replay in "$here"/*.kzr; do
  expected="${replay%.kzr}.out"
  if ! said=$("${verify[@]}" "$replay" 2>&1); then
    echo "FAIL: $(basename "$replay"): $said"
    failures=$((failures + 1))
  elif [ "$said" != "$(cat "$expected")" ]; then
    echo "FAIL: $(basename "$replay") plays to '$said', wanted '$(cat "$expected")'"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "recorded games: all play as recorded"
exit $((failures > 0))
