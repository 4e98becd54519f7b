#!/usr/bin/env bash
# make-launcher.sh on bad input, as a table: each case must end with exit
# status 1, say what is wrong on standard error, and leave no output folder
# (nor change the file that stands where one was asked for).
#   bad_input_test.sh SCRIPT WORK_DIR   (EMBED_SETTINGS names the tool)
set -uo pipefail
script=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1

# Icon files: a good one to start from, then each fault written over it.
ico() {  # ico FILE reserved type count [width height colours planes bits bytes offset]...
  local file=$1; shift
  printf "$(printf '\\x%02x\\x%02x' $(( $1 & 255 )) $(( $1 >> 8 )) $(( $2 & 255 )) $(( $2 >> 8 )) $(( $3 & 255 )) $(( $3 >> 8 )))" >"$file"
}
le32() { printf "$(printf '\\x%02x' $(( $1 & 255 )) $(( $1 >> 8 & 255 )) $(( $1 >> 16 & 255 )) $(( $1 >> 24 & 255 )))"; }
entry() {  # a 16-byte directory entry for a 16x16 4-bit image
  printf '\x10\x10\x10\x00\x01\x00\x04\x00'; le32 "$1"; le32 "$2"
}
ico reserved.ico 1 1 1; entry 8 22 >>reserved.ico; head -c 8 /dev/zero >>reserved.ico
ico cursor.ico 0 2 1; entry 8 22 >>cursor.ico; head -c 8 /dev/zero >>cursor.ico
ico empty-dir.ico 0 1 0; head -c 16 /dev/zero >>empty-dir.ico
ico cut-dir.ico 0 1 2; entry 8 38 >>cut-dir.ico
ico outside.ico 0 1 1; entry 300 22 >>outside.ico; head -c 8 /dev/zero >>outside.ico
ico before-dir.ico 0 1 1; entry 8 4 >>before-dir.ico; head -c 8 /dev/zero >>before-dir.ico
ico zero-size.ico 0 1 1; entry 0 22 >>zero-size.ico; head -c 8 /dev/zero >>zero-size.ico
printf '\x00\x00\x01' >short.ico
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >image.png
mkdir folder.ico
printf '[A]\nkey=\xff\n' >bad-utf8.ini
: >empty.ini
printf '[Java Runtime Environment]\nMain Class=a.B\n' >good.ini
echo "not a folder" >a-file
keys=(--upgrade-code "{X}" --passphrase "pass")

failures=0 cases=0
# expect NAME MESSAGE_REGEX ARGS... (name App and output folder out-NAME unless ARGS give them)
expect() {
  local name=$1 pattern=$2; shift 2
  local out="$work/out-$name" err status defaults=()
  cases=$((cases + 1))
  [[ " $* " == *" --name "* ]] || defaults+=(--name App)
  [[ " $* " == *" --out "* ]] && out=${*: -1} || defaults+=(--out "$out")
  err=$(bash "$script" "${defaults[@]}" --build-dir "$work/build" "$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAILED $name: exit status $status, want 1; stderr: $err"; failures=$((failures + 1)); return
  fi
  if ! grep -Eq -- "$pattern" <<<"$err"; then
    echo "FAILED $name: message '$err' does not match '$pattern'"; failures=$((failures + 1)); return
  fi
  if { [ -e "$out" ] && [ "$out" != "$work/a-file" ]; } || [ -n "$(find "$work/build" -name '*.exe' 2>/dev/null)" ]; then
    echo "FAILED $name: it left output behind"; failures=$((failures + 1)); return
  fi
  echo "ok $name: $err"
}

expect missing-icon "icon .*none.ico does not exist" --icon none.ico
expect icon-folder "icon .*folder.ico is not a file" --icon folder.ico
expect short-icon "shorter than its 6-byte header" --icon short.ico
expect png-as-icon "image.png is not an icon file" --icon image.png
expect reserved-not-0 "reserved 1, type 1" --icon reserved.ico
expect cursor-not-icon "reserved 0, type 2" --icon cursor.ico
expect no-images "holds no images" --icon empty-dir.ico
expect directory-cut-short "cut short: 2 directory entries" --icon cut-dir.ico
expect image-past-end "image 1 \\(300 bytes at 22\\) lies outside" --icon outside.ico
expect image-in-header "image 1 \\(8 bytes at 4\\) lies outside" --icon before-dir.ico
expect image-empty "image 1 \\(0 bytes at 22\\)" --icon zero-size.ico
expect three-numbers "--product-version '1.2.3' is not a version of four numbers" --product-version 1.2.3
expect five-numbers "--file-version '1.2.3.4.5' is not a version of four numbers" --file-version 1.2.3.4.5
expect letters "--product-version '1.2.3.beta' is not" --product-version 1.2.3.beta
expect empty-version "--file-version '' is not" --file-version ""
expect number-too-big "65536 is more than 65535" --product-version 1.65536.0.0
expect line-break "--copyright holds a control character" --copyright $'first\nsecond'
expect not-utf8 "--company is not UTF-8" --company $'caf\xe9'
expect name-with-path "name '../App' is not usable" --name ../App
expect device-name "name 'NUL' is not usable" --name NUL
expect settings-missing "settings were refused: cannot read .*none.ini" --settings none.ini "${keys[@]}"
expect settings-empty "settings were refused: .*empty" --settings empty.ini "${keys[@]}"
expect settings-not-utf8 "settings were refused: .*not valid UTF-8" --settings bad-utf8.ini "${keys[@]}"
expect passphrase-not-ascii "settings were refused: .*--passphrase must be printable ASCII" \
       --settings good.ini --upgrade-code "{X}" --passphrase "Schlüssel"
expect out-under-a-file "output folder .*a-file/sub cannot be created" --out "$work/a-file/sub"
expect out-is-a-file "output folder .*a-file is a file" --out "$work/a-file"
[ "$(cat a-file)" = "not a folder" ] || { echo "FAILED out-is-a-file: the file was changed"; failures=$((failures + 1)); }

echo "$cases cases, $failures failed"
[ "$failures" -eq 0 ]
