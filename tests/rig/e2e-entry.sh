#!/usr/bin/env bash
# Runs one end-to-end case (a native GoogleTest program that drives the
# launcher under Wine) and judges it by its output:
#
#   e2e-entry.sh --results DIR --prefix PREFIX PROGRAM [ARGS...]
#
# The case is the program's --gtest_filter; its ctest entry is PREFIX+case.
# A listing (--gtest_list_tests) runs the program as it is.
#
# The program prints "e2e: qemu killed a process of the run" when a Wine
# process it started died with qemu's own crash line (rig.cpp). A case of the
# x86 build (its name ends in /x86, /x86_... or .x86) that failed after that
# line, with no failure recorded before it, runs again, at most twice: its
# failures then are what the killed launcher could not do. A failure recorded
# before the line, any failure without it, and every x64 case count as they
# stand.
#
# Every re-run is printed ("e2e-entry: rerun ...") and counted in
# DIR/ENTRY.txt ("passed|failed|skipped NAME", "reruns N"), which
# scripts/lib/test-summary.sh reads.
set -uo pipefail
max_reruns=2

results="" prefix=""
while :; do
  case ${1:-} in
    --results) results=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 --results DIR --prefix PREFIX PROGRAM [ARGS...]" >&2; exit 2; }

case_name=""
for arg in "$@"; do
  case $arg in
    --gtest_list_tests) exec "$@" ;;
    --gtest_filter=*) case_name=${arg#--gtest_filter=} ;;
  esac
done
[ -n "$case_name" ] || exec "$@"

x86=0
[[ $case_name =~ [/.]x86(_[^/]*)?$ ]] && x86=1

log=$(mktemp)
trap 'rm -f "$log"' EXIT

finish() {  # finish STATUS VERDICT
  if [ -n "$results" ]; then
    file="$results/$prefix$case_name.txt"
    mkdir -p "$(dirname "$file")"
    printf '%s %s\nreruns %s\n' "$2" "$case_name" "$reruns" >"$file"
  fi
  exit "$1"
}

reruns=0
while :; do
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  # failure: recorded before qemu's line (1), only after it (2), none (0).
  read -r failure skipped < <(tr -d '\r' <"$log" | awk '
    /^e2e: qemu killed a process of the run/ { killed = 1 }
    /: Failure$|^\[  FAILED  \]|ERROR: [A-Za-z]*Sanitizer|: runtime error: / {
      if (!failure) failure = killed ? 2 : 1
    }
    /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { skipped = 1 }
    END { print failure + 0, skipped + 0 }')

  if [ "$status" -eq 0 ] && [ "$failure" -eq 0 ]; then
    [ "$skipped" -eq 1 ] && finish 0 skipped
    finish 0 passed
  fi
  if [ "$x86" -eq 0 ] || [ "$failure" -ne 2 ] || [ $reruns -ge $max_reruns ]; then
    finish 1 failed
  fi
  reruns=$((reruns + 1))
  echo "e2e-entry: rerun $reruns of $case_name: qemu killed a process of the run before it failed"
done
