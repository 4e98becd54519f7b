#!/usr/bin/env bash
# Runs a GoogleTest program under Wine: wine-gtest.sh STATE_DIR PROGRAM.exe [ARGS...]
# Wine hands back only the low 8 bits of the exit code, and a 32-bit program
# that dies inside qemu can even end with 0; so a run passes only with exit
# status 0, gtest's closing "[  PASSED  ]" line and no "[  FAILED  ]" line.
#
# qemu-user now and then kills a 32-bit Wine process outright ("uncaught
# target signal"), in whichever test happens to run. A program that dies
# without a verdict is therefore run again for the tests that had not
# passed yet, the one it died in first of all; a test that really crashes
# dies again and fails the run.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
state=$1 program=$2; shift 2
log=$(mktemp)
trap 'rm -f "$log"' EXIT

passed=()
for attempt in 1 2 3; do
  filter=()
  if [ ${#passed[@]} -gt 0 ]; then
    filter=("--gtest_filter=-$(IFS=:; echo "${passed[*]}")")
  fi
  bash "$here/wine-session.sh" run "$state" /usr/lib/wine/wine64 "$program" "$@" "${filter[@]}" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}

  if grep -q '^\[  FAILED  \]' "$log"; then
    echo "wine-gtest: tests failed" >&2; exit 1
  fi
  if [ "$status" -eq 0 ] && grep -q '^\[  PASSED  \]' "$log"; then
    exit 0
  fi
  # Died without a verdict: note what passed, then go on with the rest.
  while read -r name; do passed+=("$name"); done < <(sed -n 's/^\[       OK \] \([^ ]*\) (.*/\1/p' "$log")
  died_in=$(sed -n 's/^\[ RUN      \] //p' "$log" | tail -n1)
  echo "wine-gtest: the program died (exit status $status) in ${died_in:-an unknown place}" >&2
done
echo "wine-gtest: the program died three times; giving up" >&2
exit 1
