#!/usr/bin/env bash
# Runs a GoogleTest program under Wine and judges the run by its output:
#
#   wine-gtest.sh [--results FILE] STATE_DIR x86|x64|arm64 PROGRAM.exe [ARGS...]
#
# Wine hands back only the low 8 bits of the exit code, and a 32-bit program
# that qemu kills can even end with 0, so the output decides:
# - any recorded failure (": Failure", "[  FAILED  ]", a sanitizer or death
#   test report) fails the run, whatever happens after it;
# - the run passes only with exit status 0, gtest's closing lines and nothing
#   dying after them; a program that dies outside a test (after its last
#   test, in a teardown) fails.
# qemu-user now and then kills a 32-bit Wine process outright and prints
# "uncaught target signal". For the x86 build only, a program killed that way
# inside a test (or before its first), with no failure recorded, runs again
# from that test on, at most twice; a test that dies again fails the run. The
# x64 build runs natively and is never run again, nor is the arm64 build,
# which runs under the arm64 Wine in the session's prefix of its own.
#
# Every re-run is printed ("wine-gtest: rerun ...") and counted. FILE gets one
# line per test case ("passed NAME", "failed NAME", "skipped NAME") and
# "reruns N". The last line printed is the verdict: "wine-gtest: passed" or
# "wine-gtest: failed: REASON".
set -uo pipefail
here=$(dirname "$(realpath "$0")")
max_reruns=2

results=""
if [ "${1:-}" = --results ]; then results=$2; shift 2; fi
if [ $# -lt 3 ] || { [ "$2" != x86 ] && [ "$2" != x64 ] && [ "$2" != arm64 ]; }; then
  echo "usage: $0 [--results FILE] STATE_DIR x86|x64|arm64 PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
state=$1 arch=$2 program=$3; shift 3

# A filter of the caller's stays in force; re-runs leave out what already ran.
base_filter='*' args=()
for arg in "$@"; do
  case $arg in
    --gtest_filter=*) base_filter=${arg#--gtest_filter=} ;;
    *) args+=("$arg") ;;
  esac
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Reads one run's output; prints "case ok|failed|skipped NAME" per concluded
# test and then KEY VALUE lines (a value "-" is none).
analyse() {
  awk '
    function conclusion(kind,   name) {
      name = substr($0, 14); sub(/[ ,].*/, "", name)
      print "case", kind, name
      if (name == open) open = "-"
      last = name; done++
    }
    BEGIN { open = "-"; last = "-"; failed_in = ""; planned = -1 }
    { sub(/\r$/, "") }
    /: Failure$|^\[  FAILED  \]|ERROR: [A-Za-z]*Sanitizer|: runtime error: |^Death test: / {
      if (failed_in == "") failed_in = (open == "-" ? "outside a test" : open)
    }
    /uncaught target signal/ { crash = 1; if (ended) crash_after_end = 1 }
    /^\[==========\] Running [0-9]+ tests? / { planned = $3 }
    /^\[ RUN      \] / { open = substr($0, 14); sub(/ .*/, "", open); started = 1 }
    /^\[       OK \] .* \([0-9]+ ms\)$/ { conclusion("ok") }
    /^\[  FAILED  \] .* \([0-9]+ ms\)$/ { conclusion("failed") }
    /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { conclusion("skipped") }
    /^\[==========\] [0-9]+ tests? from .* ran\./ { ended = 1 }
    /^\[  PASSED  \] / { passed_line = 1 }
    END {
      print "failed_in", (failed_in == "" ? "-" : failed_in)
      print "crash", crash + 0
      print "crash_after_end", crash_after_end + 0
      print "open", (started ? open : "(start)")
      print "last", last
      print "planned", planned
      print "done", done + 0
      print "ended", ended + 0
      print "passed_line", passed_line + 0
    }' "$1"
}

declare -A verdict_of=()
order=()
note_case() {  # note_case passed|failed|skipped NAME
  [ -n "${verdict_of[$2]+set}" ] || order+=("$2")
  verdict_of[$2]=$1
}

reruns=0 previous_death=""
finish() {  # finish 0|1 TEXT
  if [ -n "$results" ]; then
    mkdir -p "$(dirname "$results")"
    { for name in "${order[@]}"; do echo "${verdict_of[$name]} $name"; done
      echo "reruns $reruns"; } >"$results"
  fi
  echo "wine-gtest: $2"
  exit "$1"
}

while :; do
  filter=$base_filter
  if [ $reruns -gt 0 ]; then
    concluded=()
    for name in "${order[@]}"; do
      [ "${verdict_of[$name]}" = failed ] || concluded+=("$name")
    done
    if [ ${#concluded[@]} -gt 0 ]; then
      exclude=$(IFS=:; echo "${concluded[*]}")
      if [[ $filter == *-* ]]; then filter="$filter:$exclude"; else filter="$filter-$exclude"; fi
    fi
  fi
  wine=(/usr/lib/wine/wine64)
  # The session's variables exist only once wine-session.sh has read them.
  [ "$arch" != arm64 ] || wine=(bash -c 'WINEPREFIX=$ARM64_WINEPREFIX exec "$ARM64_WINE" "$@"' arm64-wine)
  bash "$here/wine-session.sh" run "$state" "${wine[@]}" "$program" "${args[@]}" \
    "--gtest_filter=$filter" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}

  declare -A run=()
  while read -r key a b; do
    case $key in
      case) case $a in ok) note_case passed "$b" ;; *) note_case "$a" "$b" ;; esac ;;
      *) run[$key]=$a ;;
    esac
  done < <(analyse "$log")
  open=${run[open]}

  if [ "${run[failed_in]}" != - ]; then
    [ "$open" = - ] || [ "$open" = "(start)" ] || note_case failed "$open"
    if [ "${run[failed_in]}" = "outside a test" ]; then
      finish 1 "failed: a failure was recorded outside a test"
    fi
    finish 1 "failed: ${run[failed_in]} recorded a failure"
  fi
  if [ "$status" -eq 0 ] && [ "${run[ended]}" = 1 ] && [ "${run[passed_line]}" = 1 ] &&
     [ "${run[crash_after_end]}" = 0 ]; then
    finish 0 "passed"
  fi

  # The program died, or ended without gtest's closing lines.
  how="exit status $status"
  [ "${run[crash]}" = 1 ] && how="$how, qemu's crash line"
  if [ "${run[ended]}" = 1 ] ||
     { [ "$open" = - ] && [ "${run[done]}" = "${run[planned]}" ]; }; then
    finish 1 "failed: the program died after its last test ($how)"
  fi
  if [ "$open" = - ]; then
    finish 1 "failed: the program died between tests, after ${run[last]} ($how)"
  fi
  [ "$open" = "(start)" ] && where="before its first test" || where="in $open"
  if [ "$open" = "(start)" ] && [ "${run[crash]}" = 0 ]; then
    finish 1 "failed: the program ended without running a test ($how)"
  fi
  [ "$open" = "(start)" ] || note_case failed "$open"
  if [ "$arch" != x86 ]; then
    finish 1 "failed: the program died $where ($how), and $arch runs are not repeated"
  fi
  if [ "${run[crash]}" = 0 ]; then
    finish 1 "failed: the program died $where ($how) without qemu's crash line"
  fi
  if [ "$open" = "$previous_death" ]; then
    finish 1 "failed: the program died $where again on its re-run ($how)"
  fi
  if [ $reruns -ge $max_reruns ]; then
    finish 1 "failed: the program died $((reruns + 1)) times, last $where ($how)"
  fi
  previous_death=$open
  reruns=$((reruns + 1))
  [ "$open" = "(start)" ] && from="the start" || from=$open
  echo "wine-gtest: rerun $reruns of $(basename "$program") ($arch) from $from: qemu killed it $where"
done
