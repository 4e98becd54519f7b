#!/usr/bin/env bash
# Runs a GoogleTest program under Wine: wine-gtest.sh STATE_DIR PROGRAM.exe [ARGS...]
# Wine hands back only the low 8 bits of the exit code, and a 32-bit program
# that dies inside qemu can even end with 0; so the run passes only with exit
# status 0, gtest's closing "[  PASSED  ]" line and no "[  FAILED  ]" line.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
state=$1; shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT

bash "$here/wine-session.sh" run "$state" /usr/lib/wine/wine64 "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

if [ "$status" -ne 0 ]; then
  echo "wine-gtest: exit status $status" >&2; exit 1
fi
if grep -q '^\[  FAILED  \]' "$log" || ! grep -q '^\[  PASSED  \]' "$log"; then
  echo "wine-gtest: the program did not end with all tests passed" >&2; exit 1
fi
