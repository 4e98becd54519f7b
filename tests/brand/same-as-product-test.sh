#!/usr/bin/env bash
# A launcher made with nothing but the name "launcher" is the product itself:
# byte for byte build/x86/launcher.exe, but for the link time and the
# checksum in the PE header. So a branded build changes only what it is given.
#   same-as-product-test.sh SCRIPT PRODUCT_EXE WORK_DIR  (LAUNCHER_X86_BUILD_DIR as for the script)
set -euo pipefail
script=$1 product=$2 work=$3
rm -rf "$work"
bash "$script" --name launcher --out "$work/out" --build-dir "$work/build"
built=$work/out/launcher.exe

pe=$(od -An -v -tu4 --endian=little -j60 -N4 "$product" | tr -d ' ')
allowed=" "
for offset in $((pe + 8)) $((pe + 88)); do  # TimeDateStamp, CheckSum
  for k in 0 1 2 3; do allowed+="$((offset + k + 1)) "; done  # cmp counts from 1
done
[ "$(stat -c %s "$built")" = "$(stat -c %s "$product")" ] ||
  { echo "sizes differ: $(stat -c %s "$built") against $(stat -c %s "$product")"; exit 1; }
differing=$(cmp -l "$built" "$product" | awk '{print $1}' || true)
unexpected=0
for at in $differing; do
  [[ $allowed == *" $at "* ]] || { echo "byte $at differs"; unexpected=$((unexpected + 1)); }
done
echo "$(wc -w <<<"$differing") bytes differ, $unexpected outside the time stamp and checksum"
[ "$unexpected" -eq 0 ]
