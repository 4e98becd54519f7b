#!/usr/bin/env bash
# The settings reader against the profile functions on many more generated
# files than the suite reads (the suite: 1,500 per build), in both builds
# under Wine. Not part of the suite.
#
#   scripts/settings-diff.sh [FILES]      (default 50000)
#
# Expects the Windows presets built (scripts/test.sh or cmake --build --preset x86/x64).
set -euo pipefail
cd "$(dirname "$0")/.."
files="${1:-50000}"
if ! [[ "$files" =~ ^[0-9]+$ ]] || [ "$files" -lt 1 ]; then
  echo "usage: $0 [FILES]" >&2
  exit 2
fi
state=build/settings-diff
trap 'bash tests/rig/wine-session.sh stop "$state" >/dev/null 2>&1' EXIT
bash tests/rig/wine-session.sh start "$state" >/dev/null
status=0
for arch in x64 x86; do
  echo "== $arch: $files generated files"
  LX_SETTINGS_FILES="$files" bash tests/rig/wine-gtest.sh "$state" "$arch" "build/$arch/tests/windows/windows_tests.exe" \
    --gtest_filter='*GeneratedFilesReadAsTheProfileFunctionsReadThem*' || status=1
done
exit $status
