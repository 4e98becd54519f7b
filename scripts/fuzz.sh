#!/usr/bin/env bash
# Fuzzes the portable text parsers with libFuzzer (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer): the settings document, the command-line and
# separator splits, Java version texts, the single-instance block, the VM
# parameter tokens and the number lists of memory options.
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

all_targets=(settings_document command_line java_version instance_block vm_parameters number_list profile_text_scan)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

# Portable sources each target needs.
sources_of() {
  case "$1" in
    settings_document) echo "src/settings/settings_document.cpp src/settings/text_split.cpp" ;;
    command_line) echo "src/settings/text_split.cpp" ;;
    java_version) echo "src/runtime/java_version.cpp src/runtime/vendor_runtimes.cpp src/runtime/runtime_candidates.cpp src/messages/message_format.cpp" ;;
    instance_block) echo "src/launcher/instance_block.cpp src/vm/utf16_units.cpp" ;;
    vm_parameters) echo "src/vm/vm_parameters.cpp src/vm/memory_options.cpp" ;;
    number_list) echo "src/vm/memory_options.cpp" ;;
    profile_text_scan) echo "src/settings/profile_text_scan.cpp" ;;
    *) echo "unknown fuzz target: $1" >&2; return 1 ;;
  esac
}

cxx="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14 || true)}"
if [ -z "$cxx" ]; then
  echo "clang++ is needed (Debian: clang, libclang-rt-14-dev)" >&2
  exit 1
fi

out="$root/build/fuzz"
mkdir -p "$out/artifacts"
flags=(-std=c++17 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests/fuzz")

for target in "${targets[@]}"; do
  sources="$(sources_of "$target")"
  echo "== building $target"
  # shellcheck disable=SC2086
  (cd "$root" && "$cxx" "${flags[@]}" "tests/fuzz/${target}_fuzz.cpp" $sources -o "$out/${target}_fuzz")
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
