#!/usr/bin/env bash
# One Wine prefix and one Xvfb screen shared by a whole test run.
#
#   wine-session.sh start STATE_DIR        fresh win64 prefix + Xvfb, writes STATE_DIR/env
#   wine-session.sh run STATE_DIR CMD...   runs CMD with the session's environment
#   wine-session.sh stop STATE_DIR         ends wineserver and Xvfb, deletes the prefix
#
# The ARM64 build's programs get a prefix of their own on the same screen,
# served by Debian's Wine for arm64 from the root that scripts/setup.sh
# makes (LAUNCHER_ARM64_ROOT, /var/lib/launcher-arm64/root by default).
#
# STATE_DIR/env is shell text: WINEPREFIX (single-quoted), DISPLAY, XVFB_PID,
# WINESERVER_PID, ARM64_WINEPREFIX and ARM64_WINE (single-quoted).
set -euo pipefail

WINE64=/usr/lib/wine/wine64
ARM64_ROOT=${LAUNCHER_ARM64_ROOT:-/var/lib/launcher-arm64/root}
ARM64_WINE=$ARM64_ROOT/usr/lib/wine/wine64
ARM64_WINESERVER=$ARM64_ROOT/usr/lib/wine/wineserver64
here=$(dirname "$(realpath "$0")")
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

die() { echo "wine-session: $*" >&2; exit 1; }

# Single-quoted shell text (the env file is read by programs too, not only by bash).
quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# A pid is ours only while it still runs the program we started under it.
pid_runs() { [ -n "${1:-}" ] && grep -qs "$2" "/proc/$1/cmdline"; }

# The wineserver of a prefix works in a folder named server-DEV-INODE (hex).
wineserver_pid() {
  local dir pid
  dir=server-$(printf '%x-%x' $(stat -c '0x%D %i' "$1"))
  for pid in $(pgrep -f '^/usr/lib/wine/wineserver'); do
    [ "$(basename "$(readlink "/proc/$pid/cwd")")" = "$dir" ] && { echo "$pid"; return; }
  done
  return 0
}

desktop_runs() {
  local pid
  for pid in $(pgrep -f 'explorer.exe /desktop'); do
    # Not through a pipe: grep stops at its match, and pipefail would count
    # the cut pipe as a failure.
    grep -qxF "WINEPREFIX=$1" < <(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) && return 0
  done
  return 1
}

start() {
  local state=$1 log=$1/session.log
  # A run that was cut short leaves its session behind: end that first.
  if [ -e "$state/env" ] || [ -e "$state/xvfb.pid" ]; then stop "$state"; fi
  mkdir -p "$state"
  : >"$log"
  trap 'stop "$state"' EXIT  # a failed start leaves nothing behind
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 ||
    die "32-bit programs cannot run: the qemu binfmt is missing (run scripts/setup.sh as root)"

  # Xvfb picks a free display and writes its number to fd 3; nothing of ours
  # keeps the caller's stdout open, or ctest would wait for it.
  rm -f "$state/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$state/display" </dev/null >>"$log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  local tries=0
  until grep -qs '^[0-9]' "$state/display"; do
    pid_runs "$(cat "$state/xvfb.pid")" Xvfb || die "Xvfb did not start (see $log)"
    ((++tries < 100)) || die "Xvfb gave no display number (see $log)"
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$state/display")" WINEPREFIX="$state/prefix"

  "$WINE64" wineboot -i </dev/null >>"$log" 2>&1 || die "wineboot failed (see $log)"
  wineserver -w
  # The settings go in before the session's services start: the service
  # manager reads its own once, as it starts.
  "$WINE64" reg import "Z:$(realpath "$here/prefix-settings.reg" | tr / '\\')" \
    </dev/null >>"$log" 2>&1 || die "64-bit programs do not run (see $log)"
  wineserver -w
  # A persistent server keeps the prefix's services warm between test programs.
  wineserver -p </dev/null >>"$log" 2>&1
  # Wine's desktop process starts with the first program that needs it and
  # ends when the last one is gone; started by a test, it would hold that
  # test's output open, so ctest would wait for it. It starts here (with the
  # console programs below), and a program that lasts as long as the session
  # keeps it until wineserver -k.
  "$WINE64" ping -n 2000000000 127.0.0.1 </dev/null >>"$log" 2>&1 &
  "$WINE64" 'C:\windows\syswow64\cmd.exe' /c exit </dev/null >>"$log" 2>&1 ||
    die "32-bit programs do not run in the prefix (see $log)"

  desktop_runs "$WINEPREFIX" || echo "wine-session: warning: no desktop process yet" >&2
  start_arm64 "$state"

  cat >"$state/env" <<EOF
WINEPREFIX=$(quoted "$WINEPREFIX")
DISPLAY=$DISPLAY
XVFB_PID=$(cat "$state/xvfb.pid")
WINESERVER_PID=$(wineserver_pid "$WINEPREFIX")
ARM64_WINEPREFIX=$(quoted "$state/prefix-arm64")
ARM64_WINE=$(quoted "$ARM64_WINE")
EOF
  trap - EXIT
  echo "wine-session: prefix $WINEPREFIX on display $DISPLAY"
}

# The arm64 Wine starts the host's wineserver when none runs for its prefix
# (and then fails): its own is started first and kept for the session.
start_arm64() {
  local state=$1 log=$1/session.log
  [ -x "$ARM64_WINE" ] && "$ARM64_ROOT/usr/bin/true" 2>/dev/null ||
    die "ARM64 programs cannot run: no arm64 Wine in $ARM64_ROOT (run scripts/setup.sh as root)"
  (
    export WINEPREFIX="$state/prefix-arm64"
    mkdir -p "$WINEPREFIX"
    "$ARM64_WINESERVER" -p </dev/null >>"$log" 2>&1
    "$ARM64_WINE" wineboot -i </dev/null >>"$log" 2>&1 || die "arm64 wineboot failed (see $log)"
    "$ARM64_WINE" reg import "Z:$(realpath "$here/prefix-settings.reg" | tr / '\\')" \
      </dev/null >>"$log" 2>&1 || die "arm64 programs do not run (see $log)"
    # Ended and started again, so that the services read the settings.
    "$ARM64_WINESERVER" -k >/dev/null 2>&1 || true
    "$ARM64_WINESERVER" -w >/dev/null 2>&1 || true
    "$ARM64_WINESERVER" -p </dev/null >>"$log" 2>&1
    "$ARM64_WINE" ping -n 2000000000 127.0.0.1 </dev/null >>"$log" 2>&1 &
    "$ARM64_WINE" cmd /c exit </dev/null >>"$log" 2>&1 || die "arm64 programs do not run in the prefix (see $log)"
  )
}

stop_arm64() {
  local prefix=$1/prefix-arm64 pid
  [ -d "$prefix" ] || return 0
  if [ -x "$ARM64_WINESERVER" ]; then
    WINEPREFIX=$prefix "$ARM64_WINESERVER" -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix timeout 20 "$ARM64_WINESERVER" -w >/dev/null 2>&1 || true
  fi
  # Whatever of the prefix still runs (through qemu, so named by its loader).
  for pid in $(pgrep -f "^/usr/bin/qemu-aarch64-static $ARM64_ROOT/usr/lib/wine/" || true); do
    grep -qxF "WINEPREFIX=$prefix" < <(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) && kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$prefix"
}

run() {
  local state=$1; shift
  [ -e "$state/env" ] || die "no session in $state (start one first)"
  set -a; . "$state/env"; set +a
  exec "$@"
}

stop() {
  local state=$1 prefix=$1/prefix xvfb_pid server_pid
  if [ -d "$prefix" ]; then
    server_pid=$(wineserver_pid "$prefix")
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix timeout 20 wineserver -w >/dev/null 2>&1 || true
    pid_runs "$server_pid" wineserver && kill -9 "$server_pid" 2>/dev/null || true
  fi
  stop_arm64 "$state"
  xvfb_pid=$(cat "$state/xvfb.pid" 2>/dev/null || true)
  if pid_runs "$xvfb_pid" Xvfb; then
    kill "$xvfb_pid" 2>/dev/null || true
    for _ in $(seq 50); do pid_runs "$xvfb_pid" Xvfb || break; sleep 0.1; done
    pid_runs "$xvfb_pid" Xvfb && kill -9 "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$prefix"
  rm -f "$state/env" "$state/xvfb.pid" "$state/display"
}

[ $# -ge 2 ] || die "usage: $0 start|stop STATE_DIR | run STATE_DIR CMD..."
command=$1 state=$(realpath -m "$2"); shift 2
case $command in
  start) start "$state" ;;
  stop) stop "$state" ;;
  run) [ $# -gt 0 ] || die "run needs a command"; run "$state" "$@" ;;
  *) die "unknown command $command" ;;
esac
