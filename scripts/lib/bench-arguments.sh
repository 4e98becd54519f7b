# Shared by the benchmark scripts (sourced, before wine-bench.sh): reads
# "[RUNS] [x64|x86]" into runs and arch, and checks that the preset of that
# arch has built what the benchmark needs.
#
#   bench_arguments DEFAULT_RUNS "$@"
# The caller sets `root`; afterwards `build` is that preset's build folder.
bench_arguments() {
  local default_runs=$1; shift
  runs="${1:-$default_runs}" arch="${2:-x64}"
  [[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 1 ] && [ "$runs" -le 500 ] && [[ "$arch" =~ ^x(64|86)$ ]] ||
    { echo "usage: $0 [RUNS] [x64|x86] (1 to 500 runs)" >&2; exit 2; }
  build="$root/build/$arch"
  [ -f "$build/launcher.exe" ] && [ -d "$build/standin-realistic-runtime" ] ||
    { echo "build the $arch preset first (cmake --preset $arch && cmake --build --preset $arch)" >&2; exit 1; }
  bench_arch=$arch
}
