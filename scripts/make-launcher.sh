#!/usr/bin/env bash
# Makes the launcher of one Java application: <name>.exe with the
# application's icon, version information, messages and embedded settings.
# The launcher images are built once (the x86 and, with --x64 or --arm64,
# the x64 or arm64 preset); the branding tool (tools/brand, native preset) writes the
# application's choices into a copy of them. Nothing is built per
# application, and the result can be signed afterwards.
#
#   scripts/make-launcher.sh --name NAME --out DIR [options]
#
#   --icon FILE.ico            the application's icon (default: ours)
#   --product-name TEXT        version information texts
#   --company TEXT
#   --description TEXT
#   --copyright TEXT
#   --product-version A.B.C.D  four decimal numbers from 0 to 65535
#   --file-version A.B.C.D     (default: the product version)
#   --settings FILE            settings to embed, enciphered as embed-settings does;
#   --upgrade-code TEXT          needs the "Upgrade Code" of the settings file
#   --passphrase TEXT            shipped beside the exe and a passphrase
#   --messages FILE            the launcher's texts in one language (messages/),
#                                once per language
#   --download-url URL         the runtime download page of the messages
#   --dpi-awareness KIND       per-monitor (default), system (Java 8) or unaware
#   --x64                      also the 64-bit companion, as DIR/x64/NAME.exe
#   --arm64                    also the launcher for Windows on ARM, as
#                                DIR/arm64/NAME.exe ("Pair Product ARM64")
#   --console                  a console launcher (launcher-console.exe) for
#                                command-line programs
#   --build-dir DIR            the folder of the preset builds (default build)
#
# Bad input ends with exit status 1 and a message on standard error, bad
# usage with 2; either way no executable is written. LAUNCHER_X86_BUILD_DIR,
# LAUNCHER_X64_BUILD_DIR, LAUNCHER_ARM64_BUILD_DIR and BRAND_TOOL name other
# builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() { echo "make-launcher: $*" >&2; exit 1; }
usage() { echo "make-launcher: $*" >&2; echo "usage: $0 --name NAME --out DIR [options] (see the script's head)" >&2; exit 2; }

declare -A opt=()
messages=()
companions=()
console=no
while [ $# -gt 0 ]; do
  case $1 in
    --x64|--arm64)
      arch=${1#--}
      [[ " ${companions[*]-} " == *" $arch "* ]] || companions+=("$arch")
      shift; continue ;;
    --console) console=yes; shift; continue ;;
    --messages) [ $# -ge 2 ] || usage "$1 needs a value"; messages+=("$2"); shift 2; continue ;;
    --name|--out|--icon|--product-name|--company|--description|--copyright|--product-version|--file-version|\
    --settings|--upgrade-code|--passphrase|--download-url|--dpi-awareness|--build-dir) ;;
    *) usage "unknown argument '$1'" ;;
  esac
  [ $# -ge 2 ] || usage "$1 needs a value"
  [ -z "${opt[$1]+given}" ] || usage "$1 given twice"
  opt[$1]=$2
  shift 2
done
[ -n "${opt[--name]:-}" ] || usage "--name is missing"
[ -n "${opt[--out]:-}" ] || usage "--out is missing"
name=${opt[--name]}
if [ -n "${opt[--settings]+given}" ]; then
  [ -n "${opt[--upgrade-code]+given}" ] && [ -n "${opt[--passphrase]+given}" ] ||
    usage "--settings needs --upgrade-code and --passphrase"
elif [ -n "${opt[--upgrade-code]+given}${opt[--passphrase]+given}" ]; then
  usage "--upgrade-code and --passphrase belong to --settings"
fi

# The tool's arguments for every choice given; the tool checks them all.
choices=(--name "$name")
for option in --icon --product-name --company --description --copyright --product-version --settings \
              --upgrade-code --passphrase --download-url --dpi-awareness; do
  [ -z "${opt[$option]+given}" ] || choices+=("$option" "${opt[$option]}")
done
[ -n "${opt[--file-version]+given}" ] && choices+=(--file-version "${opt[--file-version]}") ||
  { [ -z "${opt[--product-version]+given}" ] || choices+=(--file-version "${opt[--product-version]}"); }
for file in ${messages[@]+"${messages[@]}"}; do choices+=(--messages "$file"); done

# The output folder: an existing folder we can write to, or one we can make.
# Where an executable is to go, nothing else may stand: that is checked for
# both before either is written.
out=${opt[--out]}
made_out=no
if [ ! -d "$out" ]; then
  [ ! -e "$out" ] || fail "the output folder $out is a file"
  mkdir -p -- "$out" 2>/dev/null || fail "the output folder $out cannot be created"
  made_out=yes
fi
out=$(cd "$out" && pwd)
targets=("$out/$name.exe")
for arch in ${companions[@]+"${companions[@]}"}; do
  targets+=("$out/$arch/$name.exe")
  [ ! -e "$out/$arch" ] || [ -d "$out/$arch" ] || fail "the output folder $out/$arch is a file"
done
for target in "${targets[@]}"; do
  [ ! -e "$target" ] || [ -f "$target" ] || fail "the output $target is a folder"
done
# Each run brands into a folder of its own beside the results, so that two
# runs at once never mix, and a rename delivers each result whole.
work=$(mktemp -d -p "$out" .make-launcher-XXXXXX 2>/dev/null) || fail "the output folder $out cannot be written"
cleanup() {
  rm -rf "$work"
  # A failed run leaves no trace in a folder it made.
  [ "$made_out" = yes ] && [ -z "${finished:-}" ] && rmdir "$out" 2>/dev/null
  return 0
}
trap cleanup EXIT

build_root=${opt[--build-dir]:-$root/build}
# Builds the target of a preset, configuring the preset's folder first if it
# is the repository's own and new.
build() {
  local preset=$1 dir=$2 target=$3
  if [ ! -f "$dir/build.ninja" ]; then
    [ "$dir" = "$root/build/$preset" ] || fail "$dir is not a configured build folder"
    (cd "$root" && cmake --preset "$preset" >/dev/null) || fail "the $preset preset could not be configured"
  fi
  # Runs at once take turns: one build folder takes one build at a time.
  local lock=()
  ! command -v flock >/dev/null || lock=(flock "$dir")
  ${lock[@]+"${lock[@]}"} cmake --build "$dir" --target "$target" >"$work/build-$preset.log" 2>&1 ||
    { cat "$work/build-$preset.log" >&2; fail "the $preset build of $target failed"; }
}

tool=${BRAND_TOOL:-}
if [ -z "$tool" ]; then
  build native "$build_root/native" brand
  tool=$build_root/native/tools/brand/brand
fi
image=launcher
[ "$console" = no ] || image=launcher-console
declare -A dirs=([x86]=${LAUNCHER_X86_BUILD_DIR:-$build_root/x86} [x64]=${LAUNCHER_X64_BUILD_DIR:-$build_root/x64}
                 [arm64]=${LAUNCHER_ARM64_BUILD_DIR:-$build_root/arm64})
archs=(x86 ${companions[@]+"${companions[@]}"})
for arch in "${archs[@]}"; do
  build "$arch" "${dirs[$arch]}" "$image"
  if ! message=$("$tool" --image "${dirs[$arch]}/$image.exe" --out "$work/$arch.exe" "${choices[@]}" 2>&1); then
    fail "${message#brand: }"
  fi
done

# Only now, with every image branded, the executables go to the output folder.
mv -f "$work/x86.exe" "$out/$name.exe" || fail "cannot write $out/$name.exe"
for arch in ${companions[@]+"${companions[@]}"}; do
  mkdir -p "$out/$arch" && mv -f "$work/$arch.exe" "$out/$arch/$name.exe" || fail "cannot write $out/$arch/$name.exe"
done
finished=yes
echo "x86: $out/$name.exe ($(stat -c %s "$out/$name.exe") bytes)"
for arch in ${companions[@]+"${companions[@]}"}; do
  echo "$arch: $out/$arch/$name.exe ($(stat -c %s "$out/$arch/$name.exe") bytes)"
done
