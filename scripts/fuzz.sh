#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer): every target of tests/fuzz/ (the settings
# document and file scan, the command-line split, versions, release files
# and vendor names, the single-instance block, VM parameters and memory
# numbers, the PE header of a runtime's library, date/time pictures, class
# path entries, the settings text decoding). The suite replays each target's
# seeds; this script runs them for as long as it is told.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Each target runs SECONDS (default 60). Fails on the first crash, leak,
# sanitizer report or broken invariant; the input that caused it is left in
# build/fuzz/artifacts/. Not part of the test suite.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [SECONDS] [TARGET...]" >&2
  exit 2
fi

# Every target of tests/fuzz/, each linked with every portable source, as
# the native preset builds them for the suite's replay of the seeds: a
# target cannot fall out of this script, nor lose a source it needs.
all_targets=()
for file in "$root"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$file" _fuzz.cpp)
  all_targets+=("$name")
done
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
  [ -f "$root/tests/fuzz/${target}_fuzz.cpp" ] || { echo "unknown fuzz target: $target" >&2; exit 2; }
done

cxx="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14 || true)}"
if [ -z "$cxx" ]; then
  echo "clang++ is needed (Debian: clang, libclang-rt-14-dev)" >&2
  exit 1
fi

out="$root/build/fuzz"
mkdir -p "$out/artifacts"
flags=(-std=c++17 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tools" -I"$root/tests/fuzz")

# The portable sources once, then each target against them.
mapfile -t portable < <(cd "$root" && find src tools/brand -name '*.cpp' ! -name '*_win.cpp' \
                        ! -name main_win.cpp ! -name lean_runtime.cpp ! -name '*_main.cpp' 2>/dev/null | sort)
object_flags=("${flags[@]/-fsanitize=fuzzer,/-fsanitize=fuzzer-no-link,}"
              -I/usr/lib/jvm/java-17-openjdk-amd64/include -I/usr/lib/jvm/java-17-openjdk-amd64/include/linux)
rm -rf "$out/objects"
mkdir -p "$out/objects"
echo "== building ${#portable[@]} portable sources"
for source in "${portable[@]}"; do
  (cd "$root" && "$cxx" "${object_flags[@]}" -c "$source" -o "$out/objects/$(echo "$source" | tr / _).o") &
  # At most as many compilers at once as there are cores.
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
done
wait
for target in "${targets[@]}"; do
  echo "== building $target"
  (cd "$root" && "$cxx" "${flags[@]}" -Itools "tests/fuzz/${target}_fuzz.cpp" "$out"/objects/*.o -o "$out/${target}_fuzz")
done

failed=()
for target in "${targets[@]}"; do
  # The seeds stay as they are; what the fuzzer finds goes to a working corpus.
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  echo "== running $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$out/${target}_fuzz" "$corpus" "$root/tests/fuzz/corpus/$target" \
      -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/artifacts/${target}-" -print_final_stats=1 \
      > "$out/${target}.log" 2>&1; then
    failed+=("$target")
    echo "!! $target failed; see $out/${target}.log and $out/artifacts/" >&2
    tail -n 40 "$out/${target}.log" >&2
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/${target}.log" | sed "s/^/   /" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing passed: ${targets[*]} (${seconds}s each)"
