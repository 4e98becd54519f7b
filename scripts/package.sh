#!/usr/bin/env bash
# Makes the release package dist/java-launcher-<version>.zip: the six
# launcher images (windowed and console, x86, x64 and arm64), the branding tool for
# Linux x86_64 and for Windows x64, the message files, the docs, the sample
# application and SHA256SUMS. Built from the sources in folders of its own,
# it is reproducible: the same commit gives the same zip, byte for byte,
# wherever it is built (no time stamps in the images, no build paths in the
# tools, the entries in a fixed order with the commit's date).
#
#   scripts/package.sh [--build-dir DIR] [--out DIR]
#     --build-dir  where the four builds go (default build/package)
#     --out        where the zip goes (default dist)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "package: $*" >&2; echo "usage: $0 [--build-dir DIR] [--out DIR]" >&2; exit 2; }
build_dir=$root/build/package
out=$root/dist
while [ $# -gt 0 ]; do
  case $1 in
    --build-dir|--out) [ $# -ge 2 ] || usage "$1 needs a value" ;;
    *) usage "unknown argument '$1'" ;;
  esac
  [ "$1" = --build-dir ] && build_dir=$2 || out=$2
  shift 2
done
mkdir -p "$build_dir" "$out"
build_dir=$(cd "$build_dir" && pwd)
out=$(cd "$out" && pwd)

version=$(sed -n 's/^project(JavaLauncher VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
# Every entry carries the commit's time: the same commit, the same dates.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)}

# The builds: the presets' toolchains and flags, in folders of the package's
# own; source paths are mapped to "." so that none reaches a binary.
prefix_map="-ffile-prefix-map=$root=. -ffile-prefix-map=$build_dir=build"
configure() {
  local name=$1; shift
  cmake -S "$root" -B "$build_dir/$name" -G Ninja "$@" \
        -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map" >"$build_dir/$name.log" 2>&1 ||
    { cat "$build_dir/$name.log" >&2; echo "package: the $name build could not be configured" >&2; exit 1; }
}
build() {
  local name=$1; shift
  cmake --build "$build_dir/$name" --target "$@" >>"$build_dir/$name.log" 2>&1 ||
    { cat "$build_dir/$name.log" >&2; echo "package: the $name build failed" >&2; exit 1; }
}
configure x86 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel
configure x64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel
configure arm64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-aarch64-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel
# The Linux tool runs on other distributions too: its C++ runtime is linked in.
configure native -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS="-s -static-libstdc++ -static-libgcc"
build x86 launcher launcher-console
build x64 launcher launcher-console brand
build arm64 launcher launcher-console
build native brand

name=java-launcher-$version
stage=$build_dir/stage/$name
rm -rf "$build_dir/stage"
mkdir -p "$stage/x64" "$stage/arm64" "$stage/tools/linux-x86_64" "$stage/tools/windows-x64" "$stage/docs" "$stage/messages" \
         "$stage/sample/src" "$build_dir/classes"
cp "$build_dir/x86/launcher.exe" "$build_dir/x86/launcher-console.exe" "$stage/"
cp "$build_dir/x64/launcher.exe" "$build_dir/x64/launcher-console.exe" "$stage/x64/"
cp "$build_dir/arm64/launcher.exe" "$build_dir/arm64/launcher-console.exe" "$stage/arm64/"
cp "$build_dir/native/tools/brand/brand" "$stage/tools/linux-x86_64/"
cp "$build_dir/x64/brand.exe" "$stage/tools/windows-x64/"
cp "$root"/messages/*.txt "$root/messages/README.md" "$stage/messages/"
cp "$root"/docs/*.md "$stage/docs/"
cp "$root/LICENSE" "$stage/" 2>/dev/null || true

# The sample application: its settings, its source and its jar, for Java 8 and later.
cp "$root/examples/sample-app/HelloApp.ini" "$stage/sample/"
cp -r "$root/examples/sample-app/src/." "$stage/sample/src/"
rm -rf "$build_dir/classes"
javac --release 8 -nowarn -d "$build_dir/classes" \
      $(cd "$root/examples/sample-app/src" && find "$PWD" -name '*.java' | LC_ALL=C sort) 2>"$build_dir/javac.log" ||
  { cat "$build_dir/javac.log" >&2; echo "package: the sample application does not compile" >&2; exit 1; }

# A zip of the files under FOLDER in a fixed order, with fixed dates and
# modes, and nothing of the machine (no owners, no extended times).
fixed_zip() {
  local folder=$1 zip_file=$2
  find "$folder" -exec touch -h -d "@$epoch" {} +
  rm -f "$zip_file"
  (cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
    TZ=UTC zip -q -X -D -9 "$zip_file" -@)
}
find "$build_dir/classes" -type f -exec chmod 644 {} +
fixed_zip "$build_dir/classes" "$stage/sample/HelloApp.jar"

(cd "$stage" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs -d '\n' sha256sum >SHA256SUMS)
find "$stage" -type f -exec chmod 644 {} +
# The Linux tool stays executable once unpacked.
chmod 755 "$stage/tools/linux-x86_64/brand"
# Unpacked, everything is in one folder of the package's name.
fixed_zip "$build_dir/stage" "$build_dir/$name.zip"
mv -f "$build_dir/$name.zip" "$out/$name.zip"
echo "$out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
