# shellcheck shell=bash
# Sourced by the command-line tests. case_ STATUS STDOUT STDERR ARGS...: runs "${program[@]}"
# ARGS... in $scratch and checks its status, and each output against its pattern ('' for none
# at all, '*' for anything; stderr one line at most); a mismatch is said and counted in
# $failures.
# shellcheck disable=SC2154  # program and scratch are the sourcing test's
case_() {
  local status=$1 out_pattern=$2 err_pattern=$3
  shift 3
  local out err got=0
  out=$(cd "$scratch" && "${program[@]}" "$@" 2>"$scratch/err") || got=$?
  err=$(cat "$scratch/err")
  local problem=
  [ "$got" -eq "$status" ] || problem="status $got, wanted $status"
  # shellcheck disable=SC2053
  [[ $out == $out_pattern ]] || problem+=" stdout '$out'"
  # shellcheck disable=SC2053
  [[ $err == $err_pattern ]] || problem+=" stderr '$err'"
  [ -z "$err" ] || [ "$(wc -l <<<"$err")" -eq 1 ] || problem+=" (more than one line on stderr)"
  [ -z "$problem" ] || { echo "FAIL: $(basename "${program[-1]}") $*: $problem"; failures=$((failures + 1)); }
}
