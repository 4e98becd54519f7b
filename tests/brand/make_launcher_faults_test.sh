#!/usr/bin/env bash
# make-launcher.sh gives what the branding tool gives for the same choices,
# byte for byte, however it is run: with an icon older than the last run's
# under the same name, with version parts that have leading zeros, two runs
# of the same name at once, and for the console images.
#   make_launcher_faults_test.sh SCRIPT WORK_DIR
#   (LAUNCHER_X86_BUILD_DIR, LAUNCHER_X64_BUILD_DIR, LAUNCHER_ARM64_BUILD_DIR and
#   BRAND_TOOL as for the script)
set -uo pipefail
script=$1 work=$2
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
tool=$BRAND_TOOL x86=$LAUNCHER_X86_BUILD_DIR x64=$LAUNCHER_X64_BUILD_DIR arm64=$LAUNCHER_ARM64_BUILD_DIR
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
cp "$root/tests/data/brand-test.ico" new.ico
cp "$root/src/resources/launcher.ico" old.ico
touch -d '2001-01-01' old.ico

failures=0 cases=0
# same NAME OUT_FILE IMAGE TOOL_ARGS...: OUT_FILE equals the tool's image for the choices.
same() {
  local name=$1 made=$2 image=$3
  shift 3
  cases=$((cases + 1))
  rm -f expected.exe
  if ! "$tool" --image "$image" --out expected.exe "$@" >/dev/null; then
    echo "FAILED $name: the tool refused the choices"; failures=$((failures + 1)); return
  fi
  if [ -f "$made" ] && cmp -s "$made" expected.exe; then
    echo "ok $name"
  else
    echo "FAILED $name: $made is not the tool's image for $*"; failures=$((failures + 1))
  fi
}

# The second run's icon is older than the first run's result: it is the one shipped.
"$script" --name App --out first --icon new.ico >/dev/null || echo "make-launcher failed (new icon)"
"$script" --name App --out first --icon old.ico >/dev/null || echo "make-launcher failed (old icon)"
same older-icon first/App.exe "$x86/launcher.exe" --name App --icon old.ico

# 1.010.0.0 is 1.10.0.0, as a text and as numbers.
"$script" --name App --out zeros --product-version 1.010.0.0 >/dev/null || echo "make-launcher failed (zeros)"
same leading-zeros zeros/App.exe "$x86/launcher.exe" --name App --product-version 1.10.0.0 --file-version 1.10.0.0

# Two runs of the same name at once, each with its own choices.
"$script" --name Twin --out one --icon new.ico --description "Erster" >/dev/null &
first=$!
"$script" --name Twin --out two --icon old.ico --description "Zweiter" >/dev/null &
second=$!
wait $first || echo "make-launcher failed (first twin)"
wait $second || echo "make-launcher failed (second twin)"
same twin-one one/Twin.exe "$x86/launcher.exe" --name Twin --icon new.ico --description "Erster"
same twin-two two/Twin.exe "$x86/launcher.exe" --name Twin --icon old.ico --description "Zweiter"

# Messages, download address and DPI awareness reach both images of a console pair.
choices=(--messages "$root/messages/en.txt" --messages "$root/messages/de.txt"
         --download-url https://adoptium.net/ --dpi-awareness system)
"$script" --name Tool --out console --console --x64 "${choices[@]}" >/dev/null || echo "make-launcher failed (console)"
same console-x86 console/Tool.exe "$x86/launcher-console.exe" --name Tool "${choices[@]}"
same console-x64 console/x64/Tool.exe "$x64/launcher-console.exe" --name Tool "${choices[@]}"

# All three images, the ARM64 one beside the others.
"$script" --name Trio --out trio --x64 --arm64 --icon new.ico >/dev/null || echo "make-launcher failed (three builds)"
same trio-x86 trio/Trio.exe "$x86/launcher.exe" --name Trio --icon new.ico
same trio-x64 trio/x64/Trio.exe "$x64/launcher.exe" --name Trio --icon new.ico
same trio-arm64 trio/arm64/Trio.exe "$arm64/launcher.exe" --name Trio --icon new.ico

echo "$cases cases, $failures failed"
[ "$failures" -eq 0 ]
