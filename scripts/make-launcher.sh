#!/usr/bin/env bash
# Makes the launcher of one Java application: <name>.exe with the
# application's icon, version information and embedded settings, built from
# the launcher's compiled code (the x86 and, with --x64, the x64 preset) and
# the resources of this repository. Nothing is patched into the finished
# executable, so it can be signed afterwards.
#
#   scripts/make-launcher.sh --name NAME --out DIR [options]
#
#   --icon FILE.ico            the application's icon (default: ours)
#   --product-name TEXT        version information texts
#   --company TEXT
#   --description TEXT
#   --copyright TEXT
#   --product-version A.B.C.D  four numbers from 0 to 65535
#   --file-version A.B.C.D     (default: the product version)
#   --settings FILE            settings to embed, enciphered by embed-settings;
#   --upgrade-code TEXT          needs the "Upgrade Code" of the settings file
#   --passphrase TEXT            shipped beside the exe and a passphrase
#   --x64                      also the 64-bit companion, as DIR/x64/NAME.exe
#   --console                  a console launcher (launcher-console.exe) for
#                                command-line programs, x64 companion included
#   --build-dir DIR            build folders (default build/brand)
#
# Bad input ends with exit status 1 and a message on standard error, bad
# usage with 2; either way no executable is written. The builds of the normal
# presets are used where they are (LAUNCHER_X86_BUILD_DIR,
# LAUNCHER_X64_BUILD_DIR, EMBED_SETTINGS name other ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() { echo "make-launcher: $*" >&2; exit 1; }
usage() { echo "make-launcher: $*" >&2; echo "usage: $0 --name NAME --out DIR [options] (see the script's head)" >&2; exit 2; }

declare -A opt=()
with_x64=no
console=no
while [ $# -gt 0 ]; do
  case $1 in
    --x64) with_x64=yes; shift; continue ;;
    --console) console=yes; shift; continue ;;
    --name|--out|--icon|--product-name|--company|--description|--copyright|--product-version|--file-version|\
    --settings|--upgrade-code|--passphrase|--build-dir) ;;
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

# The name becomes a file name on Windows and a build folder here.
if ! [[ $name =~ ^[A-Za-z0-9][A-Za-z0-9\ ._-]{0,99}$ ]] || [[ $name =~ [.\ ]$ ]] ||
   [[ ${name^^} =~ ^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\..*)?$ ]]; then
  fail "the name '$name' is not usable as a file name: letters, digits, space, '.', '_' and '-' only, at most 100, no trailing dot or space"
fi

check_icon() {
  local file=$1 size reserved type count i bytes offset
  [ -e "$file" ] || fail "the icon $file does not exist"
  [ -f "$file" ] || fail "the icon $file is not a file"
  [ -r "$file" ] || fail "the icon $file cannot be read"
  size=$(stat -c %s "$file")
  [ "$size" -ge 6 ] || fail "the icon $file is not an icon file: shorter than its 6-byte header"
  read -r reserved type count < <(od -An -v -tu2 --endian=little -N6 "$file")
  [ "$reserved" -eq 0 ] && [ "$type" -eq 1 ] ||
    fail "the icon $file is not an icon file: its header says reserved $reserved, type $type (an icon has 0 and 1)"
  [ "$count" -gt 0 ] || fail "the icon $file holds no images"
  [ $((6 + 16 * count)) -le "$size" ] || fail "the icon $file is cut short: $count directory entries do not fit in $size bytes"
  for ((i = 0; i < count; i++)); do
    read -r bytes offset < <(od -An -v -tu4 --endian=little -j $((6 + 16 * i + 8)) -N8 "$file")
    if [ "$bytes" -eq 0 ] || [ "$offset" -lt $((6 + 16 * count)) ] || [ $((offset + bytes)) -gt "$size" ]; then
      fail "the icon $file is broken: image $((i + 1)) ($bytes bytes at $offset) lies outside the file's $size bytes"
    fi
  done
}

check_version() {
  local option=$1 value=$2 part
  [[ $value =~ ^[0-9]{1,5}\.[0-9]{1,5}\.[0-9]{1,5}\.[0-9]{1,5}$ ]] ||
    fail "$option '$value' is not a version of four numbers such as 1.2.0.0"
  for part in ${value//./ }; do
    [ $((10#$part)) -le 65535 ] || fail "$option '$value': $part is more than 65535"
  done
}

check_text() {
  local option=$1 value=$2
  [[ $value =~ [[:cntrl:]] ]] && fail "$option holds a control character (a line break?)"
  printf '%s' "$value" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || fail "$option is not UTF-8 text"
  return 0
}

[ -z "${opt[--icon]+given}" ] || check_icon "${opt[--icon]}"
for option in --product-version --file-version; do
  [ -z "${opt[$option]+given}" ] || check_version "$option" "${opt[$option]}"
done
for option in --product-name --company --description --copyright; do
  [ -z "${opt[$option]+given}" ] || check_text "$option" "${opt[$option]}"
done
if [ -n "${opt[--settings]+given}" ]; then
  [ -n "${opt[--upgrade-code]+given}" ] && [ -n "${opt[--passphrase]+given}" ] ||
    usage "--settings needs --upgrade-code and --passphrase"
elif [ -n "${opt[--upgrade-code]+given}${opt[--passphrase]+given}" ]; then
  usage "--upgrade-code and --passphrase belong to --settings"
fi

# The output folder: an existing folder we can write to, or one we can make.
out=${opt[--out]}
made_out=no
if [ ! -d "$out" ]; then
  [ ! -e "$out" ] || fail "the output folder $out is a file"
  mkdir -p -- "$out" 2>/dev/null || fail "the output folder $out cannot be created"
  made_out=yes
fi
out=$(cd "$out" && pwd)
probe=$(mktemp -p "$out" .make-launcher-XXXXXX 2>/dev/null) || fail "the output folder $out cannot be written"
rm -f "$probe"
work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  # A failed run leaves no trace in a folder it made.
  [ "$made_out" = yes ] && [ -z "${finished:-}" ] && rmdir "$out/x64" "$out" 2>/dev/null
  return 0
}
trap cleanup EXIT

build_root=${opt[--build-dir]:-$root/build/brand}
mkdir -p "$build_root" || fail "the build folder $build_root cannot be created"
build_root=$(cd "$build_root" && pwd)

# The settings are enciphered before anything is built: a refused file stops here.
embedded_rc=""
if [ -n "${opt[--settings]+given}" ]; then
  tool=${EMBED_SETTINGS:-$root/build/native/tools/embed-settings/embed-settings}
  if [ ! -x "$tool" ]; then
    echo "make-launcher: building embed-settings (native preset)" >&2
    (cd "$root" && { [ -f build/native/build.ninja ] || cmake --preset native >/dev/null; } &&
      cmake --build build/native --target embed-settings >/dev/null) || fail "embed-settings could not be built"
    tool=$root/build/native/tools/embed-settings/embed-settings
  fi
  embedded="$build_root/$name-settings"
  rm -rf "$embedded"
  if ! message=$("$tool" --settings "${opt[--settings]}" --upgrade-code "${opt[--upgrade-code]}" \
                         --passphrase "${opt[--passphrase]}" --out-dir "$embedded" 2>&1); then
    rm -rf "$embedded"
    fail "the settings were refused: ${message#embed-settings: }"
  fi
  [ -z "$message" ] || echo "$message" >&2
  embedded_rc="$embedded/embedded-settings.rc"
fi

build_one() {
  local arch=$1 preset_dir=$2 toolchain=$3 dir="$build_root/$name-$1"
  [ "$console" = no ] || dir="$dir-console"
  if [ ! -f "$preset_dir/build.ninja" ]; then
    [ "$preset_dir" = "$root/build/$arch" ] || fail "$preset_dir is not a configured build folder"
    (cd "$root" && cmake --preset "$arch" >/dev/null) || fail "the $arch preset could not be configured"
  fi
  cmake --build "$preset_dir" --target launcher >"$work/preset-$arch.log" 2>&1 ||
    { cat "$work/preset-$arch.log" >&2; fail "the $arch launcher could not be built"; }
  # Every variable on every run: one left out would keep its value from the last run.
  cmake -S "$root/tools/make-launcher" -B "$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DLAUNCHER_PRESET_BUILD="$preset_dir" -DLAUNCHER_NAME="$name" \
        -DLAUNCHER_CONSOLE="$console" \
        -DLAUNCHER_ICON="${opt[--icon]:+$(realpath "${opt[--icon]}")}" \
        -DLAUNCHER_EMBEDDED_RC="$embedded_rc" \
        -DLAUNCHER_PRODUCT_VERSION="${opt[--product-version]:-}" \
        -DLAUNCHER_FILE_VERSION="${opt[--file-version]:-${opt[--product-version]:-}}" \
        -DLAUNCHER_PRODUCT_NAME="${opt[--product-name]:-}" \
        -DLAUNCHER_COMPANY_NAME="${opt[--company]:-}" \
        -DLAUNCHER_FILE_DESCRIPTION="${opt[--description]:-}" \
        -DLAUNCHER_LEGAL_COPYRIGHT="${opt[--copyright]:-}" >"$work/brand-$arch.log" 2>&1 &&
    cmake --build "$dir" >>"$work/brand-$arch.log" 2>&1 ||
    { cat "$work/brand-$arch.log" >&2; fail "the $arch build of $name.exe failed"; }
  built[$arch]="$dir/out/$name.exe"
}

declare -A built=()
build_one x86 "${LAUNCHER_X86_BUILD_DIR:-$root/build/x86}" toolchain-i686-w64-mingw32.cmake
[ "$with_x64" = no ] || build_one x64 "${LAUNCHER_X64_BUILD_DIR:-$root/build/x64}" toolchain-x86_64-w64-mingw32.cmake

# Only now, with every build done, the executables go to the output folder.
deliver() {
  local from=$1 to=$2
  mkdir -p "$(dirname "$to")" && cp "$from" "$to.part" && mv -f "$to.part" "$to" || fail "cannot write $to"
}
deliver "${built[x86]}" "$out/$name.exe"
[ "$with_x64" = no ] || deliver "${built[x64]}" "$out/x64/$name.exe"
finished=yes
echo "x86: $out/$name.exe ($(stat -c %s "$out/$name.exe") bytes)"
[ "$with_x64" = no ] || echo "x64: $out/x64/$name.exe ($(stat -c %s "$out/x64/$name.exe") bytes)"
