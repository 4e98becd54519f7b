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
  err=$("$script" "${defaults[@]}" "$@" 2>&1 >/dev/null)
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

expect missing-icon "the icon none.ico cannot be read" --icon none.ico
expect icon-folder "the icon folder.ico cannot be read" --icon folder.ico
expect short-icon "shorter than its 6-byte header" --icon short.ico
expect png-as-icon "not an icon file: its header says reserved 20617, type 18254" --icon image.png
expect reserved-not-0 "reserved 1, type 1" --icon reserved.ico
expect cursor-not-icon "reserved 0, type 2" --icon cursor.ico
expect no-images "holds no images" --icon empty-dir.ico
expect directory-cut-short "cut short: 2 directory entries" --icon cut-dir.ico
expect image-past-end "image 1 \\(300 bytes at 22\\) lies outside" --icon outside.ico
expect image-in-header "image 1 \\(8 bytes at 4\\) lies outside" --icon before-dir.ico
expect image-empty "image 1 \\(0 bytes at 22\\)" --icon zero-size.ico
expect three-numbers "the version '1.2.3' is not four numbers" --product-version 1.2.3
expect five-numbers "the version '1.2.3.4.5' is not four numbers" --file-version 1.2.3.4.5
expect letters "the version '1.2.3.beta' is not" --product-version 1.2.3.beta
expect empty-version "--file-version: the version '' is not" --file-version ""
expect number-too-big "the version '1.65536.0.0' is not four numbers from 0 to 65535" --product-version 1.65536.0.0
expect line-break "the copyright holds a control character" --copyright $'first\nsecond'
expect not-utf8 "the company is not UTF-8" --company $'caf\xe9'
expect name-with-path "name '../App' is not usable" --name ../App
expect device-name "name 'NUL' is not usable" --name NUL
expect settings-missing "the settings none.ini cannot be read" --settings none.ini "${keys[@]}"
expect settings-empty "the settings text is empty" --settings empty.ini "${keys[@]}"
expect settings-not-utf8 "the settings are not usable: not valid UTF-8" --settings bad-utf8.ini "${keys[@]}"
expect passphrase-not-ascii "the passphrase must be printable ASCII" \
       --settings good.ini --upgrade-code "{X}" --passphrase "Schlüssel"
# An icon whose directory looks right and whose image is 40 times "A".
printf '\x00\x00\x01\x00\x01\x00\x10\x10\x10\x00\x01\x00\x04\x00\x28\x00\x00\x00\x16\x00\x00\x00' >garbage.ico
head -c 40 /dev/zero | tr '\0' 'A' >>garbage.ico
expect garbage-icon "image 1 .*is neither a PNG image nor a bitmap" --icon garbage.ico
printf 'language = 0409\nstring 202 = only one\n' >short-messages.txt
expect messages-incomplete "messages file 1: 'dialog 201 caption' is missing" --messages short-messages.txt
expect download-not-web "the download address must be an http:// or https:// address" --download-url 'C:\Windows\notepad.exe'
expect dpi-unknown "the DPI awareness 'sharp' is none of" --dpi-awareness sharp
expect out-under-a-file "output folder .*a-file/sub cannot be created" --out "$work/a-file/sub"
expect out-is-a-file "output folder .*a-file is a file" --out "$work/a-file"
[ "$(cat a-file)" = "not a folder" ] || { echo "FAILED out-is-a-file: the file was changed"; failures=$((failures + 1)); }

# Where the 64-bit companion is to go stands a folder: refused before the
# x86 executable is written, so no half of a pair is left.
cases=$((cases + 1))
mkdir -p pair/x64/App.exe
err=$("$script" --name App --out "$work/pair" --x64 2>&1 >/dev/null)
status=$?
if [ "$status" -eq 1 ] && grep -q "the output .*pair/x64/App.exe is a folder" <<<"$err" && [ ! -e pair/App.exe ] &&
   [ -z "$(find pair -name '.make-launcher-*')" ]; then
  echo "ok companion-place-is-a-folder: $err"
else
  echo "FAILED companion-place-is-a-folder: exit status $status, stderr '$err', $(ls -A pair)"; failures=$((failures + 1))
fi

echo "$cases cases, $failures failed"
[ "$failures" -eq 0 ]
