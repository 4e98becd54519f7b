#!/usr/bin/env bash
# How long a launch takes under Wine (x64): from the moment Linux starts the
# process to its end, for the launcher running a main that returns at once
# (the stand-in runtime, so the figure is the launcher's and Wine's cost, not
# a JVM's), against a minimal Windows program that only starts and exits.
# Runs are interleaved after a warm-up, with the wineserver kept running;
# prints both medians and their ratio.
#
#   scripts/bench-launch.sh [RUNS]      (default 30)
#
# Needs the x64 preset built (launcher.exe and the stand-in runtime). Uses
# WINEPREFIX when set, else a fresh prefix of its own; starts its own Xvfb.
# Not a test: it prints figures and fails only when a launch fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-30}"
[[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 1 ] && [ "$runs" -le 500 ] ||
  { echo "usage: $0 [RUNS] (1 to 500)" >&2; exit 2; }
build="$root/build/x64"
[ -f "$build/launcher.exe" ] && [ -d "$build/standin-runtime" ] ||
  { echo "build the x64 preset first (cmake --preset x64 && cmake --build --preset x64)" >&2; exit 1; }

source "$root/scripts/lib/wine-bench.sh"

# For reference: the minimal program that also loads user32, which every
# program with a window or a message box needs (gdi32 comes with it).
cat >"$work/with_user32.c" <<'EOF'
#include <windows.h>
int WINAPI WinMain(HINSTANCE i, HINSTANCE p, LPSTR c, int s) {
    if (c[0] == '!') MessageBoxW(0, 0, 0, 0);  /* never: only links user32 in */
    return 0;
}
EOF
x86_64-w64-mingw32-gcc -Os -s -mwindows "$work/with_user32.c" -o "$work/with_user32.exe" -luser32

app="$work/app"
mkdir -p "$app"
cp "$build/launcher.exe" "$app/app.exe"
cp -r "$build/standin-runtime" "$app/jre"
printf '[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=%s\r\n' \
  "$(winpath "$app/app.jar")" >"$app/app.ini"
record="$app/standin-record.txt"

# Warm-up: Wine's own start, the desktop, the file cache.
for _ in 1 2 3; do "$wine64" "$work/minimal.exe"; "$wine64" "$app/app.exe" >/dev/null 2>&1 || true; done
grep -qs "com/example/App.main(" "$record" || { echo "the launcher did not reach main" >&2; exit 1; }

: >"$work/minimal"; : >"$work/user32"; : >"$work/launcher"
for _ in $(seq "$runs"); do
  start=$(now_us)
  "$wine64" "$work/minimal.exe"
  echo $(( $(now_us) - start )) >>"$work/minimal"
  start=$(now_us)
  "$wine64" "$work/with_user32.exe"
  echo $(( $(now_us) - start )) >>"$work/user32"
  rm -f "$record"
  start=$(now_us)
  "$wine64" "$app/app.exe" || { echo "the launcher ended with $?" >&2; exit 1; }
  echo $(( $(now_us) - start )) >>"$work/launcher"
  grep -qs "com/example/App.main(" "$record" || { echo "a launch did not reach main" >&2; exit 1; }
done

minimal=$(median_of "$work/minimal") user32=$(median_of "$work/user32") launcher=$(median_of "$work/launcher")
echo "launch under Wine (x64), $runs interleaved runs, median:"
awk -v m="$minimal" -v u="$user32" -v l="$launcher" 'BEGIN {
  printf "  minimal Windows program:           %7.1f ms\n", m / 1000
  printf "  the same loading user32:           %7.1f ms  (ratio %.2f)\n", u / 1000, u / m
  printf "  launcher to the end of main:       %7.1f ms\n", l / 1000
  printf "  ratio launcher / minimal program:  %7.2f\n", l / m }'
