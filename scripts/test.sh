#!/usr/bin/env bash
# Builds the four presets and runs every test (unit, Windows under Wine,
# end-to-end, JVM) through ctest. Ends with the line "N passed, M failed"
# (", S skipped" when anything was skipped), counted per test case
# (scripts/lib/test-summary.sh), with the skipped and failed tests named
# above it; a preset that fails to build is one failure. Exits non-zero when
# anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

# Whatever happens to ctest, no Wine session outlives the run.
trap 'bash tests/rig/wine-session.sh stop build/native/rig >/dev/null 2>&1' EXIT

build_failed=()
for preset in x86 x64 arm64 native; do
  # Keep going past a broken target so the rest can still be tested.
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -- -k 0; }; then
    build_failed+=("build.$preset")
  fi
done

results=$PWD/build/native/test-results
junit=$PWD/build/native/ctest-junit.xml
rm -rf "$results" "$junit"
ctest --test-dir build/native --output-on-failure -j2 --output-junit "$junit"
bash scripts/lib/test-summary.sh "$junit" "$results" "${build_failed[@]}"
