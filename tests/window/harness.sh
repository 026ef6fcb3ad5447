# shellcheck shell=bash
# What the real-window tests share: a scratch folder, an X server under Xvfb, a program started
# in its window, its end, and the close button. Sourced by the test scripts; skips (77) the
# test when Xvfb is missing.
command -v Xvfb >/dev/null || { echo "Xvfb is missing: skipped"; exit 77; }

work=$(mktemp -d)
xvfb_pid=
app_pid=
window=
failures=0

cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# start_screen WIDTHxHEIGHT: an X server of that size on a free display.
start_screen() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}

stop_screen() {
  kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# start_desktop: openbox on the current X server, once it has started whole (its startup command
# has run): a window mapped while it still starts up may never be shown.
start_desktop() {
  rm -f "$work/desktop-ready"
  openbox --sm-disable --startup "touch $work/desktop-ready" >/dev/null 2>&1 &
  openbox_pid=$!
  for _ in $(seq 100); do [ -e "$work/desktop-ready" ] && return; sleep 0.1; done
  fail "openbox did not start"
}

stop_desktop() {
  kill "$openbox_pid" && wait "$openbox_pid" 2>/dev/null
}

# launch PROGRAM...: starts it in the current folder and sets $window to its window (titled
# "Karom Zundi", or "Karom Zundi - ..." as when a replay plays), or fails.
launch() {
  : >"$work/out"
  "$@" >"$work/out" 2>"$work/err" &
  app_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Karom Zundi($| - )' 2>/dev/null | head -n1)
  [ -n "$window" ] || fail "$1: no window"
}

# ended_with STATUS: the program has ended within 5 s, with STATUS.
ended_with() {
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "still running 5 s after its end was asked for"
    kill -9 "$app_pid"
  fi
  wait "$app_pid"
  local status=$?
  app_pid=
  [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1"
}

# close_window: the close button (the program $wm_close), clicked again each second as a
# player would.
close_window() {
  for _ in $(seq 5); do
    "${wm_close:?the test names the program that clicks the close button}" "$window"
    for _ in $(seq 10); do kill -0 "$app_pid" 2>/dev/null || return; sleep 0.1; done
  done
}
