#!/usr/bin/env bash
# How long closing the splash holds the program back, under Wine: the time
# from the return of main to DestroyJavaVM, with the own splash window shown
# and without a splash, runs interleaved. main returns once the splash shows
# and has painted (the stand-in waits for the window and for its thread to
# answer a message), so what is timed is the close, not the end of the show:
# at once, and again 30 ms later (see below). Times come from the stand-in's
# "clock" records.
#
#   scripts/bench-splash-close.sh [RUNS] [x64|x86]      (default 20 x64)
#
# Needs that preset built. Uses WINEPREFIX when set, else a fresh prefix of
# its own; starts its own Xvfb (no window manager, as in the test rig).
# Not a test: it prints figures and fails only when a launch fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/bench-arguments.sh"
bench_arguments 20 "$@"
source "$root/scripts/lib/wine-bench.sh"
# A real runtime writes no file per JNI call: the stand-in holds its record
# until the VM is destroyed, so its own writes take no share of the close.
export STANDIN_RECORD_AT_END=1

for app in splash plain; do
  mkdir -p "$work/$app"
  cp -r "$build/standin-runtime" "$work/$app/jre"
  cp "$build/launcher.exe" "$work/$app/app.exe"
done
# A 400 x 300 BMP of one colour: 54 bytes of headers, then rows of BGR.
python3 - "$work/splash/splash.bmp" <<'PY'
import struct, sys
w, h = 400, 300
row = b"\x40\x80\xc0" * w
data = row * h
header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + data)
PY
settings='[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=%s\r\n'
printf "$settings"'[Display]\r\nSplash Screen=%s\r\n' "$(winpath "$work/splash/app.jar")" \
  "$(winpath "$work/splash/splash.bmp")" >"$work/splash/app.ini"
printf "$settings" "$(winpath "$work/plain/app.jar")" >"$work/plain/app.ini"
# The stand-in's main returns at once, or a while after the window showed.
# Without a splash, main looks for the window once: both runs have the
# stand-in's search thread end just before main returns, so that the end of
# that thread, which still runs on when main returns, is in both.
standin_settings() {  # SETTLE_MS
  printf '[Standin]\r\nRecordClock=yes\r\nMainWaitsForWindow=SplashScreenWindow\r\nMainRunMillis=%s\r\n' "$1" \
    >"$work/splash/standin.ini"
  printf '[Standin]\r\nRecordClock=yes\r\nMainWaitsForWindow=SplashScreenWindow\r\nWindowWaitMillis=0\r\nMainRunMillis=%s\r\n' \
    "$1" >"$work/plain/standin.ini"
}

# One launch; appends the microseconds from main's return to DestroyJavaVM.
close_time() {  # APP
  local record="$work/$1/standin-record.txt"
  rm -f "$record"
  "$wine64" "$work/$1/app.exe" >/dev/null 2>&1 || { echo "the $1 launch ended with $?" >&2; exit 1; }
  awk '$1 == "clock" && $2 == "mainreturn" {r = $3} $1 == "clock" && $2 == "destroyvm" {d = $3}
       END {if (r == "" || d == "") exit 1; print d - r}' "$record" >>"$work/times-$1" ||
    { echo "the $1 launch recorded no return of main or no DestroyJavaVM" >&2; exit 1; }
}

# Two ways for main to end. At once: the moment the splash has answered,
# which is also the moment the stand-in's own window search thread has
# ended (in the run without a splash too, see above). After 30 ms: the
# process is at rest when main returns, as when a program's main returns
# a while after its window showed.
echo "from the return of main to DestroyJavaVM under Wine ($arch), $runs interleaved runs, median:"
for settle in 0 30; do
  standin_settings "$settle"
  for _ in 1 2; do close_time splash; close_time plain; done  # warm-up
  : >"$work/times-splash"; : >"$work/times-plain"
  for _ in $(seq "$runs"); do close_time splash; close_time plain; done
  splash=$(median_of "$work/times-splash") plain=$(median_of "$work/times-plain")
  if [ "$settle" -eq 0 ]; then echo "  main returning at once:"; else echo "  main returning $settle ms after the window showed:"; fi
  awk -v s="$splash" -v p="$plain" 'BEGIN {
    printf "    with the splash window shown:    %7.2f ms\n", s / 1000
    printf "    without a splash:                %7.2f ms\n", p / 1000
    printf "    ratio splash / none:             %7.2f\n", s / p }'
done
