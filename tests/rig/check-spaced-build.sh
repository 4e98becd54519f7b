#!/usr/bin/env bash
# Builds the product from a source folder and into a build folder whose
# paths hold spaces, as a user's checkout under "C:\Users\Jane Doe" or
# "/home/jane/My Projects" does: the x86 launcher image and the Windows
# tests' GoogleTest library (the two places that pass a header's path to
# the compiler). The image must pass the same check as the normal build's
# and be as large.
#   check-spaced-build.sh SOURCE_DIR NORMAL_IMAGE OBJDUMP MAX_SIZE
set -euo pipefail
source_dir=$1 normal_image=$2 objdump=$3 max_size=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/my sources"
ln -s "$source_dir" "$work/my sources/launcher src"
src="$work/my sources/launcher src"
build="$work/build output/x86"

cmake -S "$src" -B "$build" -G Ninja --toolchain "$src/cmake/toolchain-i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel > "$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; echo "configure failed in a folder with spaces"; exit 1; }
cmake --build "$build" --target launcher gtest_windows -j2 > "$work/build.log" 2>&1 \
  || { tail -n 40 "$work/build.log"; echo "build failed in a folder with spaces"; exit 1; }

grep -q "my sources/launcher src/src" "$build/compile_commands.json" \
  || { echo "the build did not use the spaced source path"; exit 1; }
image="$build/launcher.exe"
cmake -DIMAGE="$image" -DOBJDUMP="$objdump" -DMAX_SIZE="$max_size" -P "$src/tests/rig/check-launcher-image.cmake"
spaced_size=$(stat -c %s "$image")
normal_size=$(stat -c %s "$normal_image")
if [ "$spaced_size" != "$normal_size" ]; then
  echo "the image built in a folder with spaces has $spaced_size bytes, the normal build's $normal_size"
  exit 1
fi
echo "built in a folder with spaces: $image ($spaced_size bytes)"
