#!/usr/bin/env bash
# How quickly a second start reaches the running program, under Wine (x64):
# the time from starting a second instance to its secondaryMain being called
# and to the second process's end, against a plain launch of a minimal
# Windows program and of one that loads user32, interleaved in one run. The
# program is the realistic stand-in runtime's (int secondaryMain), so the
# figures are the launcher's and Wine's own cost, not a JVM's.
#
#   scripts/bench-single-instance.sh [RUNS]      (default 20)
#
# Needs the x64 preset built (launcher.exe and the stand-in runtime). Uses
# WINEPREFIX when set, else a fresh prefix of its own; starts its own Xvfb.
# Times are wall-clock milliseconds from the moment Linux starts wine64; the
# secondaryMain moment is the stand-in's own "clock secondarymain" record
# (the system time, which under Wine is the host's), so nothing polls while
# a start runs. Not a test: it prints figures and fails only when a start
# gets a wrong answer or its secondaryMain leaves no moment.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-20}"
[[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 1 ] && [ "$runs" -le 250 ] ||
  { echo "usage: $0 [RUNS] (1 to 250)" >&2; exit 2; }

build="$root/build/x64"
[ -f "$build/launcher.exe" ] && [ -d "$build/standin-realistic-runtime" ] ||
  { echo "build the x64 preset first (cmake --preset x64 && cmake --build --preset x64)" >&2; exit 1; }
first_pid=""
release_first() { [ -n "$first_pid" ] && { touch "$work/app/release"; wait "$first_pid" 2>/dev/null || true; }; }
bench_cleanup=release_first
source "$root/scripts/lib/wine-bench.sh"

# For comparison: a minimal program that loads user32 and makes the one
# window-system call every launcher start makes (under Wine that call starts
# the desktop process when none runs).
cat >"$work/with_dlls.c" <<'EOF'
#include <windows.h>
int WINAPI WinMain(HINSTANCE i, HINSTANCE p, LPSTR c, int s) {
    DefWindowProcW(0, 0, 0, 0);
    return 0;
}
EOF
x86_64-w64-mingw32-gcc -Os -s -mwindows "$work/with_dlls.c" -o "$work/with_dlls.exe" -luser32

app="$work/app"
mkdir -p "$app"
cp "$build/launcher.exe" "$app/app.exe"
cp -r "$build/standin-realistic-runtime" "$app/jre"
printf '[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Application]\r\nSingle Instance=yes\r\n[Class Path]\r\nClass Path=%s\r\n' \
  "$(winpath "$app/app.jar")" >"$app/app.ini"
printf '[Standin]\r\nSecondaryMain=int\r\nSecondaryMainAnswersArgument=yes\r\nRecordClock=yes\r\nMainWaitsForFile=%s\r\n' \
  "$(winpath "$app/release" | sed 's/\\/\\\\/g')" >"$app/standin.ini"
record="$app/standin-record.txt"

# Warm Wine up, then start the first instance and wait until main runs.
"$wine64" "$work/minimal.exe"
"$wine64" "$app/app.exe" first &
first_pid=$!
for _ in $(seq 600); do grep -qs "com/example/App.main(" "$record" && break; sleep 0.1; done
grep -qs "com/example/App.main(" "$record" || { echo "the first instance did not reach main" >&2; exit 1; }

: >"$work/plain"; : >"$work/dlls"; : >"$work/called"; : >"$work/ended"
"$wine64" "$work/with_dlls.exe"
"$wine64" "$app/app.exe" 0 warm-up || true
failures=0
for i in $(seq "$runs"); do
  start=$(now_us)
  "$wine64" "$work/minimal.exe"
  echo $(( ($(now_us) - start) / 1000 )) >>"$work/plain"
  start=$(now_us)
  "$wine64" "$work/with_dlls.exe"
  echo $(( ($(now_us) - start) / 1000 )) >>"$work/dlls"
  moments=$(grep -c "^clock secondarymain " "$record" || true)
  start=$(now_us)
  status=0
  "$wine64" "$app/app.exe" "$i" "bench-$i" || status=$?
  echo $(( ($(now_us) - start) / 1000 )) >>"$work/ended"
  [ "$status" -eq "$i" ] || { echo "start $i ended with $status, not its answer $i" >&2; failures=$((failures + 1)); }
  called=$(grep "^clock secondarymain " "$record" | sed -n "$((moments + 1))p" | cut -d' ' -f3)
  if [ -z "$called" ]; then
    echo "start $i left no secondaryMain moment" >&2; failures=$((failures + 1))
  else
    echo $(( (called - start) / 1000 )) >>"$work/called"
  fi
done

echo "single instance under Wine (x64), $runs runs each, median:"
echo "  plain launch of a minimal Windows program:   $(median <"$work/plain")"
echo "  minimal program that loads user32:          $(median <"$work/dlls")"
echo "  second start until secondaryMain is called:  $(median <"$work/called")"
echo "  second start until the second process ends: $(median <"$work/ended")"
user32=$(median_of "$work/dlls") called=$(median_of "$work/called")
awk -v u="$user32" -v c="$called" 'BEGIN { printf "  ratio secondaryMain / user32 program:        %7.2f\n", c / u }'
[ "$failures" -eq 0 ]
