#!/usr/bin/env bash
# Checks wine-gtest.sh's judgement of one run of the fixture program:
#
#   check-wine-gtest.sh STATE_DIR x86|x64 FIXTURE.exe SCENARIO RERUNS VERDICT CASES
#
# VERDICT is a pattern (bash glob) for the verdict line after "wine-gtest: ";
# "passed" also expects exit status 0, anything else a failing status.
# RERUNS is the expected number of re-runs; CASES the expected contents of the
# results file, as "verdict:Name" words in order (Name without "RigFixture.").
set -uo pipefail
here=$(dirname "$(realpath "$0")")
[ $# -eq 7 ] || { echo "usage: $0 STATE_DIR ARCH FIXTURE SCENARIO RERUNS VERDICT CASES" >&2; exit 2; }
state=$1 arch=$2 fixture=$3 scenario=$4 want_reruns=$5 want_verdict=$6 want_cases=$7

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
marker="Z:$(echo "$work/marker" | tr / '\\')"

bash "$here/wine-gtest.sh" --results "$work/results" "$state" "$arch" "$fixture" "$scenario" "$marker" \
  >"$work/output" 2>&1
status=$?
cat "$work/output"
echo "---- checking: $arch $scenario (exit status $status)"

problems=()
verdict=$(grep '^wine-gtest: ' "$work/output" | grep -v '^wine-gtest: rerun ' | tail -n1)
verdict=${verdict#wine-gtest: }
# shellcheck disable=SC2053  # the expected verdict is a pattern
[[ $verdict == $want_verdict ]] || problems+=("verdict \"$verdict\", expected \"$want_verdict\"")
if [ "$want_verdict" = passed ]; then
  [ "$status" -eq 0 ] || problems+=("exit status $status for a passed run")
else
  [ "$status" -ne 0 ] || problems+=("exit status 0 for a failed run")
fi

reruns=$(grep -c '^wine-gtest: rerun ' "$work/output")
[ "$reruns" -eq "$want_reruns" ] || problems+=("$reruns re-runs printed, expected $want_reruns")
grep -qx "reruns $want_reruns" "$work/results" 2>/dev/null ||
  problems+=("the results file does not count $want_reruns re-runs")

# Each re-run starts with the test the program died in.
while read -r line; do
  from=${line##* from }; from=${from%%:*}
  [ "$from" != "the start" ] || continue
  first=$(sed -n "/^wine-gtest: rerun .* from ${from}:/,\$p" "$work/output" | tr -d '\r' |
          sed -n 's/^\[ RUN      \] //p' | awk 'NR == 1')
  [ "$first" = "$from" ] || problems+=("the re-run from $from started with \"${first:-no test}\"")
done < <(grep '^wine-gtest: rerun ' "$work/output")

cases=$(grep -v '^reruns ' "$work/results" 2>/dev/null | sed 's/ RigFixture\./:/' | tr '\n' ' ')
[ "${cases% }" = "$want_cases" ] || problems+=("test cases \"${cases% }\", expected \"$want_cases\"")

if [ ${#problems[@]} -gt 0 ]; then
  printf 'check-wine-gtest: %s\n' "${problems[@]}"
  exit 1
fi
echo "check-wine-gtest: as expected"
