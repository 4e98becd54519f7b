#!/usr/bin/env bash
# The launcher's main job on this machine: makes the machine ready, builds
# both launchers and starts the sample application under Wine, with the
# stand-in Java runtime in the application's "jre" folder. Shows every
# window the launcher opened, its exit code and what the runtime was given.
#
#   scripts/demo.sh [x86|x64]          (default x86, the product)
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-x86}
case $arch in x86|x64) ;; *) echo "usage: $0 [x86|x64]" >&2; exit 2 ;; esac

# Each step says how long it took.
step_started=$SECONDS step_name=""
step() {
  [ -z "$step_name" ] || echo "== $step_name took $((SECONDS - step_started)) s"
  step_name=$1 step_started=$SECONDS
  [ -z "$step_name" ] || echo "== $step_name"
}

step "Setting up the machine"
if [ "$(id -u)" -eq 0 ]; then bash scripts/setup.sh; else sudo bash scripts/setup.sh; fi
# Only what the demo runs: both launchers, the stand-in runtime of the
# chosen build and the probe (64-bit, it reads the windows of either build);
# scripts/test.sh builds the test programs.
for preset in x86 x64; do
  targets=(launcher launcher-console)
  [ "$preset" != "$arch" ] || targets+=(standin_runtime)
  [ "$preset" != x64 ] || targets+=(probe)
  step "Building ${targets[*]} ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "${targets[@]}"
done

step "Preparing build/demo/HelloApp"
app=build/demo/HelloApp
rm -rf build/demo
mkdir -p "$app/lib"
cp "build/$arch/launcher.exe" "$app/HelloApp.exe"
cp examples/sample-app/HelloApp.ini "$app/HelloApp.ini"
cp -r "build/$arch/standin-runtime" "$app/jre"
: >"$app/HelloApp.jar"
: >"$app/lib/greetings.jar"

session=build/demo/rig
trap 'bash tests/rig/wine-session.sh stop "$session" >/dev/null 2>&1 || true' EXIT
step "Starting a Wine session"
bash tests/rig/wine-session.sh start "$session"

winpath() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }
step "Starting $(winpath "$app/HelloApp.exe") \"eine Datei.txt\" -nosplash"
bash tests/rig/wine-session.sh run "$session" /usr/lib/wine/wine64 build/x64/tests/e2e/programs/probe/probe.exe \
  run --timeout 60000 --answer click:1 -- \
  "\"$(winpath "$app/HelloApp.exe")\" \"eine Datei.txt\" -nosplash" | tr -d '\r'
step ""

# The stand-in keeps its record in the runtime's home (the application folder
# for a runtime in its "jre" subfolder).
record=$(ls "$app/standin-record.txt" "$app/jre/standin-record.txt" 2>/dev/null | awk 'NR == 1' || true)
echo "== What the Java runtime was given (${record:-no record})"
if [ -n "$record" ]; then cat "$record"; else echo "(nothing: the launcher did not reach the runtime)"; fi
