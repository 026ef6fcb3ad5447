#!/bin/bash
# Runs the host benchmarks in a real window under Xvfb (1024x768): build/bench/window_bench.sh.
# Usage: window_bench.sh HOST_BENCH [all|poll|delay|ticks|startup]
set -eu
bench=$1
what=${2:-all}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
run() { "$bench" "$@" 2>"${BENCH_ERR:-/dev/null}"; }
case $what in all | poll) run poll 10 ;; esac
case $what in all | delay) run delay ;; esac
case $what in all | ticks) run ticks 60 ;; esac
case $what in
  all | startup)
    for _ in $(seq 5); do run startup "$(date +%s%N)"; done
    ;;
esac
