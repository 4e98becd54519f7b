# Shared by the benchmark scripts (sourced): a Wine session of their own
# (Xvfb, and a fresh prefix unless WINEPREFIX is set), a work folder that is
# removed on exit, a microsecond clock, medians and the minimal Windows
# programs the launcher is compared with.
#
# The caller sets `root` and may set `bench_cleanup` (a function name) to
# run before the session ends.

wine64=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

work="$(mktemp -d /tmp/launcher-bench-XXXXXX)"
xvfb_pid="" own_prefix="" keeper_pid="" bench_cleanup="${bench_cleanup:-}"
bench_end() {
  [ -n "$bench_cleanup" ] && "$bench_cleanup"
  [ -n "$keeper_pid" ] && kill "$keeper_pid" 2>/dev/null
  [ -n "$own_prefix" ] && { wineserver -k 2>/dev/null || true; }
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap bench_end EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -qs '^[0-9]' "$work/display" && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$work/prefix" WINEARCH=win64
  own_prefix=yes
  echo "creating a Wine prefix..." >&2
  "$wine64" wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# A persistent server and a desktop process that outlives every timed start,
# as on Windows: no start pays for Wine's services or its desktop.
wineserver -p 2>/dev/null || true
"$wine64" ping -n 2000000000 127.0.0.1 </dev/null >/dev/null 2>&1 &
keeper_pid=$!

# From bash's own clock: no process is started to read it, so a timed start
# shares the machine with nothing of the benchmark's.
now_us() { local t="$EPOCHREALTIME"; echo $(( 10#${t/./} )); }
median_of() { sort -n "$1" | awk '{v[NR]=$1} END {print NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
median() { sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%7.1f ms  (min %d, max %d)", m, v[1], v[NR]}'; }
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

# The compiler of the build measured: bench_arch x86 or x64 (the default).
case "${bench_arch:-x64}" in
  x86) cc=i686-w64-mingw32-gcc ;;
  *) cc=x86_64-w64-mingw32-gcc ;;
esac

# The minimal Windows program: a GUI program that returns at once.
cat >"$work/minimal.c" <<'EOF'
#include <windows.h>
int WINAPI WinMain(HINSTANCE i, HINSTANCE p, LPSTR c, int s) { return 0; }
EOF
"$cc" -Os -s -mwindows "$work/minimal.c" -o "$work/minimal.exe"
