#!/usr/bin/env bash
# Builds the three presets and runs every test (unit, Windows under Wine,
# end-to-end, JVM) through ctest. Ends with the line "N passed, M failed";
# exits non-zero when a build or a test failed.
set -uo pipefail
cd "$(dirname "$0")/.."

# Whatever happens to ctest, no Wine session outlives the run.
trap 'bash tests/rig/wine-session.sh stop build/native/rig >/dev/null 2>&1' EXIT

build_failed=()
for preset in x86 x64 native; do
  # Keep going past a broken target so the rest can still be tested.
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -- -k 0; }; then
    build_failed+=("$preset")
  fi
done

log=$(mktemp)
ctest --test-dir build/native --output-on-failure -j2 2>&1 | tee "$log"
summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n1)
rm -f "$log"
if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
  failed=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
else
  echo "test.sh: ctest gave no results" >&2
  failed=0 total=0
  build_failed+=("ctest")
fi

if [ ${#build_failed[@]} -gt 0 ]; then
  echo "test.sh: failed to build or run: ${build_failed[*]}" >&2
fi
echo "$((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ] && [ ${#build_failed[@]} -eq 0 ] && [ "$total" -gt 0 ]
