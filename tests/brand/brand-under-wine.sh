#!/usr/bin/env bash
# The Windows build of the branding tool, run under Wine, makes the same
# bytes from the same inputs as the native build did for brand.tool.build:
#   brand-under-wine.sh RIG_STATE BRAND_EXE NATIVE_OUT X86_IMAGE WORK_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
state=$1 tool=$2 native=$3 image=$4 work=$5
rm -rf "$work" && mkdir -p "$work"
set -a; . "$state/env"; set +a
winpath() { echo "Z:$(realpath "$1" | tr / '\\')"; }
WINEDEBUG=-all /usr/lib/wine/wine64 "$tool" --image "$(winpath "$image")" --out "$(winpath "$work")\\Brand Test.exe" \
  --name "Brand Test" --icon "$(winpath "$root/tests/data/brand-test.ico")" \
  --product-name "Hello Ürün" --product-version 2.3.4.5 --file-version 2.3.4.17 \
  --company 'ACME; "Quoted" \ Ltd.' --description "Hello launcher" --copyright "© 2026 ACME" \
  --settings "$(winpath "$root/tests/data/brand-settings.ini")" \
  --upgrade-code "{5D2B8F11-3C47-4E9A-B0D6-7A1E2C9F4B38}" --passphrase "brand test passphrase" \
  --dpi-awareness system
cmp "$work/Brand Test.exe" "$native/Brand Test.exe"
echo "brand.exe under Wine made the same $(stat -c %s "$work/Brand Test.exe") bytes as the native tool"
