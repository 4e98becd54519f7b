#!/usr/bin/env bash
# How long a launch takes under Wine: from the moment Linux starts the
# process to its end, for the launcher running a main that returns at once,
# against two programs run interleaved with it:
#   - a minimal Windows program that only starts and exits, and
#   - the floor: a fixed host (bench/floor_host.c) that puts the runtime's
#     bin folder on Path, loads jvm.dll, creates the VM on a thread, calls
#     main and destroys the VM: what any in-process host must pay.
# The runtime is the realistic stand-in: its jvm.dll imports what a real one
# imports (user32, advapi32, wsock32, winmm, version, psapi) and a C runtime
# that lies only in bin. Launcher / floor is the launcher's own cost.
# Runs are interleaved after a warm-up, with the wineserver kept running;
# prints the medians and the ratios.
#
#   scripts/bench-launch.sh [RUNS] [x64|x86]      (default 30 x64; x86 runs under qemu)
#
# Needs that preset built (launcher.exe and the stand-in runtime). Uses
# WINEPREFIX when set, else a fresh prefix of its own; starts its own Xvfb.
# Not a test: it prints figures and fails only when a launch fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/bench-arguments.sh"
bench_arguments 30 "$@"
source "$root/scripts/lib/wine-bench.sh"

"$cc" -Os -s -mwindows -I "$root/src/vm/jni" -I /usr/lib/jvm/java-17-openjdk-amd64/include \
  "$root/bench/floor_host.c" -o "$work/floor.exe"

# The stand-in keeps its record in memory until the VM is destroyed, as a
# real runtime writes no file per JNI call: otherwise a host that makes more
# calls (the launcher loads main through LauncherHelper) pays for writes that
# no real runtime makes.
export STANDIN_RECORD_AT_END=1

# The launcher and the floor each run from an application folder of their
# own with the same runtime in jre\ and a main that returns at once.
for program in app floor; do
  mkdir -p "$work/$program"
  cp -r "$build/standin-realistic-runtime" "$work/$program/jre"
done
cp "$build/launcher.exe" "$work/app/app.exe"
cp "$work/floor.exe" "$work/floor/floor.exe"
printf '[Java Runtime Environment]\r\nMain Class=com.example.App\r\n[Class Path]\r\nClass Path=%s\r\n' \
  "$(winpath "$work/app/app.jar")" >"$work/app/app.ini"

# One timed start of a program; for the launcher and the floor, main must
# have run and the VM must have been destroyed.
timed_start() {  # NAME EXE [RECORD]
  local start status=0
  [ -n "${3:-}" ] && rm -f "$3"
  start=$(now_us)
  "$wine64" "$2" >/dev/null 2>&1 || status=$?
  echo $(( $(now_us) - start )) >>"$work/times-$1"
  [ "$status" -eq 0 ] || { echo "$1 ended with $status" >&2; exit 1; }
  if [ -n "${3:-}" ]; then
    grep -qs "com/example/App.main(" "$3" && grep -qs "^destroyvm result=0" "$3" ||
      { echo "$1 did not run main and destroy the VM" >&2; exit 1; }
  fi
}

# Warm-up: Wine's own start, the desktop, the file cache.
for _ in 1 2 3; do
  timed_start warm "$work/minimal.exe"
  timed_start warm "$work/floor/floor.exe" "$work/floor/standin-record.txt"
  timed_start warm "$work/app/app.exe" "$work/app/standin-record.txt"
done

# The launcher and the floor swap places every run, so that neither always
# follows the other (a start right after a given program may find the file
# cache or the server in a different state).
for run in $(seq "$runs"); do
  timed_start minimal "$work/minimal.exe"
  if [ $((run % 2)) -eq 1 ]; then
    timed_start floor "$work/floor/floor.exe" "$work/floor/standin-record.txt"
    timed_start launcher "$work/app/app.exe" "$work/app/standin-record.txt"
  else
    timed_start launcher "$work/app/app.exe" "$work/app/standin-record.txt"
    timed_start floor "$work/floor/floor.exe" "$work/floor/standin-record.txt"
  fi
done

minimal=$(median_of "$work/times-minimal") floor=$(median_of "$work/times-floor") launcher=$(median_of "$work/times-launcher")
# Each run's launcher start over the floor start beside it: the machine's
# drift over the minutes of the benchmark, which moves both, drops out.
paste "$work/times-launcher" "$work/times-floor" | awk '{print $1 / $2}' >"$work/ratios"
paired=$(median_of "$work/ratios")
echo "launch under Wine ($arch), realistic stand-in runtime, $runs interleaved runs, median:"
awk -v m="$minimal" -v f="$floor" -v l="$launcher" -v p="$paired" 'BEGIN {
  printf "  minimal Windows program:           %7.1f ms\n", m / 1000
  printf "  floor (fixed in-process host):     %7.1f ms\n", f / 1000
  printf "  launcher to the end of the VM:     %7.1f ms\n", l / 1000
  printf "  ratio launcher / floor, per run:   %7.3f\n", p
  printf "  ratio of the medians:              %7.3f\n", l / f
  printf "  ratio launcher / minimal program:  %7.2f\n", l / m }'
