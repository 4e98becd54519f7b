#!/usr/bin/env bash
# A launcher made with nothing but the name "launcher" holds the product's
# own resources and every other byte of it: branded once more with the same
# choices, it and the product give the same bytes (the tool lays out the
# resource section from the resources alone, and sets the checksum). So a
# branded launcher changes only what it is given.
#   same-as-product-test.sh SCRIPT PRODUCT_EXE WORK_DIR  (BRAND_TOOL and the build folders as for the script)
set -euo pipefail
script=$1 product=$2 work=$3
rm -rf "$work"
"$script" --name launcher --out "$work/out"
built=$work/out/launcher.exe
[ "$(stat -c %s "$built")" = "$(stat -c %s "$product")" ] ||
  { echo "sizes differ: $(stat -c %s "$built") against $(stat -c %s "$product")"; exit 1; }
"$BRAND_TOOL" --image "$built" --out "$work/again.exe" --name launcher >/dev/null
"$BRAND_TOOL" --image "$product" --out "$work/product.exe" --name launcher >/dev/null
cmp "$work/again.exe" "$work/product.exe"
echo "the same resources and the same other bytes"
