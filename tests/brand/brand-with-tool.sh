#!/usr/bin/env bash
# The branding tool on the finished images of both builds, with the choices
# of build-branded.sh but the settings: brand-with-tool.sh BRAND OUT_DIR
# X86_IMAGE X64_IMAGE. The same inputs must give the same bytes, so each
# image is made twice and compared.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
tool=$1 out=$2
shift 2
rm -rf "$out"
for arch in x86 x64; do
  image=$1; shift
  mkdir -p "$out/$arch" "$out/again/$arch"
  for target in "$out/$arch" "$out/again/$arch"; do
    "$tool" --image "$image" --out "$target/Brand Test.exe" --name "Brand Test" \
      --icon "$root/tests/data/brand-test.ico" \
      --product-name "Hello Ürün" --product-version 2.3.4.5 --file-version 2.3.4.17 \
      --company 'ACME; "Quoted" \ Ltd.' --description "Hello launcher" --copyright "© 2026 ACME"
  done
  cmp "$out/$arch/Brand Test.exe" "$out/again/$arch/Brand Test.exe"
done
ls "$out"/x86 "$out"/x64
