#!/usr/bin/env bash
# The branded launchers of the brand tests, made as an application would make
# its own: build-branded.sh OUT_DIR WORK_DIR. A windowed one with every
# choice, and a console one (OUT_DIR/console) with a name only. The texts and keys here are
# repeated in branded_image_test.cpp and branded_start_test.cpp; the company
# text holds what a resource script must escape (quotes, a backslash) and
# what a CMake list would split (a semicolon). WORK_DIR/"Brand Test-settings"
# gets the settings as embed-settings enciphers them, for the size check.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
settings=$root/tests/data/brand-settings.ini
upgrade_code="{5D2B8F11-3C47-4E9A-B0D6-7A1E2C9F4B38}" passphrase="brand test passphrase"
rm -rf "$2/Brand Test-settings"
"$EMBED_SETTINGS" --settings "$settings" --upgrade-code "$upgrade_code" --passphrase "$passphrase" \
  --out-dir "$2/Brand Test-settings" >/dev/null
"$root/scripts/make-launcher.sh" --name "Console Test" --out "$1/console" --console --x64
exec "$root/scripts/make-launcher.sh" --name "Brand Test" --out "$1" \
  --icon "$root/tests/data/brand-test.ico" \
  --product-name "Hello Ürün" --product-version 2.3.4.5 --file-version 2.3.4.17 \
  --company 'ACME; "Quoted" \ Ltd.' --description "Hello launcher" --copyright "© 2026 ACME" \
  --settings "$settings" --upgrade-code "$upgrade_code" --passphrase "$passphrase" --dpi-awareness system \
  --x64
