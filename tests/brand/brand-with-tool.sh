#!/usr/bin/env bash
# The branding tool on the finished images of the builds, with the choices
# of build-branded.sh, into the same layout (OUT_DIR/Brand Test.exe,
# OUT_DIR/x64/Brand Test.exe and, given its image, OUT_DIR/arm64/Brand
# Test.exe): brand-with-tool.sh BRAND OUT_DIR X86_IMAGE X64_IMAGE
# [ARM64_IMAGE]. The same inputs must give the same bytes, so each image is
# made twice and compared.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
tool=$1 out=$2
shift 2
rm -rf "$out"
archs="x86 x64"
[ $# -lt 3 ] || archs="x86 x64 arm64"
for arch in $archs; do
  image=$1; shift
  folder=$out; [ "$arch" = x86 ] || folder=$out/$arch
  mkdir -p "$folder" "$out/again/$arch"
  for target in "$folder" "$out/again/$arch"; do
    "$tool" --image "$image" --out "$target/Brand Test.exe" --name "Brand Test" \
      --icon "$root/tests/data/brand-test.ico" \
      --product-name "Hello Ürün" --product-version 2.3.4.5 --file-version 2.3.4.17 \
      --company 'ACME; "Quoted" \ Ltd.' --description "Hello launcher" --copyright "© 2026 ACME" \
      --settings "$root/tests/data/brand-settings.ini" \
      --upgrade-code "{5D2B8F11-3C47-4E9A-B0D6-7A1E2C9F4B38}" --passphrase "brand test passphrase" \
  --dpi-awareness system
  done
  cmp "$folder/Brand Test.exe" "$out/again/$arch/Brand Test.exe"
done
