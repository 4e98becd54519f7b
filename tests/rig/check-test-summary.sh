#!/usr/bin/env bash
# Checks scripts/lib/test-summary.sh on a recorded ctest run:
#
#   check-test-summary.sh SAMPLE_DIR
#
# SAMPLE_DIR holds ctest-junit.xml, results/ (wine-gtest.sh's files),
# failed-builds (one name a line), expected-summary and expected-status.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
sample=$1
mapfile -t builds <"$sample/failed-builds"
output=$(bash "$here/../../scripts/lib/test-summary.sh" "$sample/ctest-junit.xml" "$sample/results" "${builds[@]}")
status=$?
echo "$output"
problems=0
if ! diff -u "$sample/expected-summary" <(echo "$output"); then
  echo "check-test-summary: the summary differs from $sample/expected-summary"; problems=1
fi
if [ "$status" != "$(cat "$sample/expected-status")" ]; then
  echo "check-test-summary: exit status $status, expected $(cat "$sample/expected-status")"; problems=1
fi
exit $problems
