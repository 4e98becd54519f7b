#!/usr/bin/env bash
# Checks e2e-entry.sh's judgement of one end-to-end case of the fixture:
#
#   check-e2e-entry.sh FIXTURE SCENARIO x86|x64 RERUNS VERDICT
#
# VERDICT is passed, failed or skipped: the verdict in the results file;
# passed and skipped also expect exit status 0, failed a failing one.
set -uo pipefail
here=$(dirname "$(realpath "$0")")
[ $# -eq 5 ] || { echo "usage: $0 FIXTURE SCENARIO ARCH RERUNS VERDICT" >&2; exit 2; }
fixture=$1 scenario=$2 arch=$3 want_reruns=$4 want_verdict=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case_name="Arch/E2eRigFixture.Case/$arch"

bash "$here/e2e-entry.sh" --results "$work/results" --prefix rig. \
  "$fixture" "$scenario" "$work/marker" "--gtest_filter=$case_name" >"$work/output" 2>&1
status=$?
cat "$work/output"
echo "---- checking: $scenario $arch (exit status $status)"

problems=()
file="$work/results/rig.$case_name.txt"
[ -f "$file" ] || problems+=("no results file rig.$case_name.txt")
verdict=$(head -n1 "$file" 2>/dev/null)
[ "$verdict" = "$want_verdict $case_name" ] || problems+=("results \"$verdict\", expected \"$want_verdict $case_name\"")
if [ "$want_verdict" = failed ]; then
  [ "$status" -ne 0 ] || problems+=("exit status 0 for a failed case")
else
  [ "$status" -eq 0 ] || problems+=("exit status $status for a $want_verdict case")
fi
reruns=$(grep -c '^e2e-entry: rerun ' "$work/output")
[ "$reruns" -eq "$want_reruns" ] || problems+=("$reruns re-runs printed, expected $want_reruns")
grep -qx "reruns $want_reruns" "$file" 2>/dev/null || problems+=("the results file does not count $want_reruns re-runs")
runs=$(grep -c "^\[ RUN      \] $case_name\$" "$work/output")
[ "$runs" -eq $((want_reruns + 1)) ] || problems+=("the case ran $runs times, expected $((want_reruns + 1))")

if [ ${#problems[@]} -gt 0 ]; then
  printf 'check-e2e-entry: %s\n' "${problems[@]}"
  exit 1
fi
echo "check-e2e-entry: as expected"
