#!/usr/bin/env bash
# The release package, made twice from the same sources in two folders: the
# two zips are the same bytes. The first is unpacked into WORK_DIR/unpacked,
# for the tests that brand with nothing but what it holds; it must hold the
# files it promises, their checksums must hold, and no image may carry a
# link time.
#   package_test.sh SCRIPT WORK_DIR
set -euo pipefail
script=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
"$script" --build-dir "$work/first-build" --out "$work/first"
"$script" --build-dir "$work/second/elsewhere" --out "$work/second/dist"
zip_name=$(cd "$work/first" && ls java-launcher-*.zip)
cmp "$work/first/$zip_name" "$work/second/dist/$zip_name"
echo "both builds gave the same $(stat -c %s "$work/first/$zip_name") bytes of $zip_name"

mkdir "$work/unpacked"
unzip -q "$work/first/$zip_name" -d "$work/unpacked"
top=$work/unpacked/${zip_name%.zip}
[ -d "$top" ] || { echo "the zip does not unpack into ${zip_name%.zip}/"; exit 1; }
for file in launcher.exe launcher-console.exe x64/launcher.exe x64/launcher-console.exe \
            arm64/launcher.exe arm64/launcher-console.exe \
            tools/linux-x86_64/brand tools/windows-x64/brand.exe messages/de.txt messages/en.txt \
            messages/README.md docs/your-launcher.md sample/HelloApp.ini sample/HelloApp.jar SHA256SUMS; do
  [ -f "$top/$file" ] || { echo "the package lacks $file"; exit 1; }
done
[ -x "$top/tools/linux-x86_64/brand" ] || { echo "the Linux tool is not executable once unpacked"; exit 1; }
(cd "$top" && sha256sum --quiet -c SHA256SUMS)
listed=$(cd "$top" && find . -type f ! -name SHA256SUMS | wc -l)
[ "$listed" -eq "$(wc -l <"$top/SHA256SUMS")" ] || { echo "SHA256SUMS does not list every file"; exit 1; }
for image in "$top"/launcher*.exe "$top"/x64/launcher*.exe "$top"/arm64/launcher*.exe "$top/tools/windows-x64/brand.exe"; do
  pe=$(od -An -v -tu4 --endian=little -j60 -N4 "$image" | tr -d ' ')
  stamp=$(od -An -v -tu4 --endian=little -j$((pe + 8)) -N4 "$image" | tr -d ' ')
  [ "$stamp" = 0 ] || { echo "$image carries the link time $stamp"; exit 1; }
  # Nor the compiler's date (__DATE__, "Jan  4 2027"), as text of either width.
  today=$(LC_ALL=C date +"%b %e %Y")
  wide=$(printf '%s' "$today" | sed 's/./&\\x00/g')
  if grep -q -a -F "$today" "$image" || LC_ALL=C grep -q -a -P "$wide" "$image"; then
    echo "$image carries the build date $today"; exit 1
  fi
done
# The listing is read whole first: a grep that stops at its match would cut
# the pipe, and pipefail would call that a failure.
listing=$(unzip -l "$top/sample/HelloApp.jar")
grep -q "com/example/hello/HelloApp.class" <<<"$listing" ||
  { echo "the sample jar lacks its main class"; exit 1; }
ln -sfn "$top" "$work/package"
echo "the package holds what it promises, its checksums hold, and no image carries a link time or build date"
