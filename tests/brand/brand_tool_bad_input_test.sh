#!/usr/bin/env bash
# The branding tool on bad input, as a table: each case ends with exit
# status 1 (2 for bad usage), says what is wrong on standard error, and
# leaves no output file (nor changes the one that stands there).
#   brand_tool_bad_input_test.sh TOOL IMAGE WORK_DIR
set -uo pipefail
tool=$(realpath "$1") image=$(realpath "$2") work=$3
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
rm -rf "$work" && mkdir -p "$work/out" || exit 1
cd "$work" || exit 1

cp "$image" launcher.exe
cp "$root/tests/fuzz/corpus/pe_resources/tiny64.dll" other.dll
# Signed: a certificate table in the security directory.
cp "$image" signed.exe
pe=$(od -An -v -tu4 --endian=little -j60 -N4 signed.exe | tr -d ' ')
magic=$(od -An -v -tu2 --endian=little -j$((pe + 24)) -N2 signed.exe | tr -d ' ')
[ "$magic" = 523 ] && directories=$((pe + 24 + 112)) || directories=$((pe + 24 + 96))
printf '\x10\x00\x00\x00' | dd of=signed.exe bs=1 seek=$((directories + 36)) conv=notrunc status=none
# Damaged headers, each on a copy of the image: the last section's data
# (the base relocations) past the end of the file, the file cut short inside
# a section, and alignments the format does not allow.
put32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $((($3 >> 8) & 255)) $((($3 >> 16) & 255)) $((($3 >> 24) & 255)))" |
  dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
optional=$((pe + 24))
sections=$(od -An -v -tu2 --endian=little -j$((pe + 6)) -N2 launcher.exe | tr -d ' ')
optional_size=$(od -An -v -tu2 --endian=little -j$((pe + 20)) -N2 launcher.exe | tr -d ' ')
last_section=$((optional + optional_size + 40 * (sections - 1)))
cp "$image" past-end.exe && put32 past-end.exe $((last_section + 20)) $((0x7fffffff))
head -c $(($(stat -c %s "$image") - 100)) "$image" >cut-short.exe
cp "$image" file-alignment.exe && put32 file-alignment.exe $((optional + 36)) $((0x40000000))
cp "$image" section-alignment.exe && put32 section-alignment.exe $((optional + 32)) $((0x80000000))
# An icon whose directory looks right and whose image is 40 times "A".
printf '\x00\x00\x01\x00\x01\x00\x10\x10\x10\x00\x01\x00\x04\x00\x28\x00\x00\x00\x16\x00\x00\x00' >garbage.ico
head -c 40 /dev/zero | tr '\0' 'A' >>garbage.ico
mkdir -p "out/x64/App.exe"
echo "keep me" >out/existing.exe

failures=0 cases=0
# expect NAME STATUS MESSAGE_REGEX OUT ARGS...
expect() {
  local name=$1 want=$2 pattern=$3 out=$4 err status before=""
  shift 4
  cases=$((cases + 1))
  [ -f "$out" ] && before=$(sha256sum "$out")
  err=$("$tool" --out "$out" "$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAILED $name: exit status $status, want $want; stderr: $err"; failures=$((failures + 1)); return
  fi
  if ! grep -Eq -- "$pattern" <<<"$err"; then
    echo "FAILED $name: message '$err' does not match '$pattern'"; failures=$((failures + 1)); return
  fi
  if [ -n "$before" ] && [ "$before" != "$(sha256sum "$out")" ]; then
    echo "FAILED $name: it changed $out"; failures=$((failures + 1)); return
  fi
  if [ -z "$before" ] && [ -f "$out" ]; then
    echo "FAILED $name: it left $out behind"; failures=$((failures + 1)); return
  fi
  if [ -n "$(find "$work/out" -name '*.tmp')" ]; then
    echo "FAILED $name: it left a temporary file behind"; failures=$((failures + 1)); return
  fi
  echo "ok $name: $err"
}

expect no-image 2 "--image is missing" out/App.exe
expect unknown-option 2 "unknown argument '--colour'" out/App.exe --image launcher.exe --colour red
expect twice 2 "--name given twice" out/App.exe --image launcher.exe --name A --name B
expect missing-image 1 "the image .*nowhere.exe cannot be read" out/App.exe --image nowhere.exe
expect not-ours 1 "not one of this launcher's images" out/App.exe --image other.dll
expect not-an-image 1 "not a Windows image" out/App.exe --image garbage.ico
expect signed 1 "signed: brand it first, then sign it" out/App.exe --image signed.exe
expect past-end 1 "a section's data lies past the end of the file" out/App.exe --image past-end.exe
expect cut-short 1 "a section's data lies past the end of the file" out/App.exe --image cut-short.exe
expect file-alignment 1 "file alignment is not a power of two from 512 to 65536" out/App.exe \
  --image file-alignment.exe
expect section-alignment 1 "the image would be larger than 4 GB" out/App.exe --image section-alignment.exe
expect output-is-folder 1 "out/x64/App.exe is a folder" out/x64/App.exe --image launcher.exe
expect output-folder-missing 1 "output folder .*nowhere does not exist" nowhere/App.exe --image launcher.exe
expect garbage-icon 1 "image 1 .*is neither a PNG image nor a bitmap" out/App.exe --image launcher.exe --icon garbage.ico
expect missing-icon 1 "the icon .*none.ico cannot be read" out/App.exe --image launcher.exe --icon none.ico
expect bad-name 1 "the name 'a/b' is not usable" out/App.exe --image launcher.exe --name a/b
expect device-name 1 "the name 'NUL' is not usable" out/App.exe --image launcher.exe --name NUL
expect three-parts 1 "the version '1.2.3' is not four numbers" out/App.exe --image launcher.exe --product-version 1.2.3
expect too-large 1 "the version '1.70000.0.0' is not four numbers" out/App.exe --image launcher.exe --file-version 1.70000.0.0
expect not-utf8 1 "the company is not UTF-8 text" out/App.exe --image launcher.exe --company $'\xff'
expect control 1 "the copyright holds a control character" out/App.exe --image launcher.exe --copyright $'a\tb'
expect too-long 1 "too long for the version resource" out/App.exe --image launcher.exe \
  --description "$(head -c 40000 /dev/zero | tr '\0' 'x')"
printf '[Java Runtime Environment]\nMain Class=a.B\n' >good.ini
: >empty.ini
expect settings-alone 2 "--settings, --upgrade-code and --passphrase go together" out/App.exe --image launcher.exe \
  --settings good.ini
expect settings-missing 1 "the settings .*none.ini cannot be read" out/App.exe --image launcher.exe \
  --settings none.ini --upgrade-code X --passphrase secret
expect settings-empty 1 "the settings text is empty" out/App.exe --image launcher.exe \
  --settings empty.ini --upgrade-code X --passphrase secret
expect passphrase-umlaut 1 "passphrase must be printable ASCII" out/App.exe --image launcher.exe \
  --settings good.ini --upgrade-code X --passphrase "geheimes Wört"
expect dpi-unknown 1 "the DPI awareness 'sharp' is none of per-monitor, system and unaware" out/App.exe \
  --image launcher.exe --dpi-awareness sharp
printf 'language = 0409\nstring 202 = only one\n' >short-messages.txt
sed 's/^string 221 = .*/string 221 = between %d and %s/' "$root/messages/en.txt" >swapped-messages.txt
expect messages-missing 1 "the messages .*none.txt cannot be read" out/App.exe --image launcher.exe --messages none.txt
expect messages-incomplete 1 "messages file 1: 'dialog 201 caption' is missing" out/App.exe --image launcher.exe \
  --messages short-messages.txt
expect messages-placeholders 1 "messages file 1: 'string 221' has the placeholders 'ds'" out/App.exe \
  --image launcher.exe --messages swapped-messages.txt
expect messages-same-language 1 "messages file 2: its language is given twice" out/App.exe --image launcher.exe \
  --messages "$root/messages/en.txt" --messages "$root/messages/en.txt"
expect messages-broken 1 "the messages .*garbage.ico are not usable: line 1" out/App.exe --image launcher.exe \
  --messages garbage.ico
# A string resource counts its length in 16 bits: 70,000 characters would
# come out as 4,464 and spoil the next string.
sed "s/^string 206 = .*/string 206 = $(head -c 70000 /dev/zero | tr '\0' 'x')/" "$root/messages/en.txt" >long-messages.txt
expect messages-too-long 1 "line [0-9]+: the text is longer than a string resource can hold \(65535 UTF-16 units\)" \
  out/App.exe --image launcher.exe --messages long-messages.txt
# A NUL ends the text where the launcher reads it (dialog 201 would never show).
sed 's/^string 206 = \(.*\)$/string 206 = \1\x00more/' "$root/messages/en.txt" >nul-messages.txt
sed 's/^string 206 = \(.*\)$/string 206 = a\tb/' "$root/messages/en.txt" >tab-messages.txt
for file in nul-messages.txt tab-messages.txt; do
  expect "messages-control $file" 1 "the text holds a control character other than a line break" out/App.exe \
    --image launcher.exe --messages "$file"
done
# The link opens string 232 through the shell: a message file's address is
# held to the rule of --download-url.
sed 's|^string 232 = .*|string 232 = file:///C:/windows/system32/notepad.exe|' "$root/messages/en.txt" >address-messages.txt
expect messages-address 1 "messages file 1: string 232: the download address must be an http:// or https:// address" \
  out/App.exe --image launcher.exe --messages address-messages.txt
expect download-empty 1 "the download address is empty" out/App.exe --image launcher.exe --download-url ""
for address in 'C:\Windows\notepad.exe' 'file:///C:/x.exe' 'HTTPS://example.org/' 'https:///x' 'https://' 'http://' \
               'https://example.org/ calc.exe' 'https://example.org/"x'; do
  expect "download-not-web $address" 1 "the download address must be an http:// or https:// address with a host" \
    out/App.exe --image launcher.exe --download-url "$address"
done
expect download-too-long 1 "the download address is longer than 2048 characters" out/App.exe --image launcher.exe \
  --download-url "https://example.org/$(head -c 2040 /dev/zero | tr '\0' 'x')"
expect keeps-existing 1 "the version '1' is not four numbers" out/existing.exe --image launcher.exe --product-version 1

# Leading zeros are decimal: the file's version numbers say 1.10.0.0 (the
# fixed part after its signature: file version, then product version, each
# as the high word's two halves, low half first).
cases=$((cases + 1))
product=""
if "$tool" --image launcher.exe --out out/zeros.exe --product-version 1.010.0.0 >/dev/null; then
  fixed=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' out/zeros.exe | awk -F: 'NR == 1 { print $1 }')
  product=$(od -An -v -tu2 --endian=little -j$((fixed + 16)) -N8 out/zeros.exe | tr -s ' ')
fi
[ "$product" = " 10 1 0 0" ] && echo "ok zeros: product version words$product" ||
  { echo "FAILED zeros: product version words '$product', want 10 1 0 0"; failures=$((failures + 1)); }

# --dpi-awareness system gives the manifest of Java 8 programs: system awareness only.
cases=$((cases + 1))
if "$tool" --image launcher.exe --out out/system.exe --dpi-awareness system >/dev/null &&
   LC_ALL=C grep -qa 'WindowsSettings">true</dpiAware>' out/system.exe && ! LC_ALL=C grep -qa '<dpiAwareness' out/system.exe; then
  echo "ok dpi-system"
else
  echo "FAILED dpi-system: the manifest does not declare system awareness alone"; failures=$((failures + 1))
fi

# --help lists every option, a line each, and is no error.
cases=$((cases + 1))
help=$("$tool" --help 2>&1)
status=$?
missing=""
for option in --image --out --name --icon --product-name --company --description --copyright --product-version \
              --file-version --settings --upgrade-code --passphrase --dpi-awareness --messages --download-url; do
  grep -Eq "^  $option " <<<"$help" || missing="$missing $option"
done
if [ "$status" -eq 0 ] && [ -z "$missing" ] && ! grep -q "unknown argument" <<<"$help"; then
  echo "ok help"
else
  echo "FAILED help: exit status $status, options not listed:$missing"; failures=$((failures + 1))
fi

# Its own output branded with other languages only is still one of ours,
# and can be branded again.
cases=$((cases + 1))
if "$tool" --image launcher.exe --out out/english.exe --messages "$root/messages/en.txt" >/dev/null &&
   "$tool" --image out/english.exe --out out/again.exe --name Again --messages "$root/messages/en.txt" \
     --messages "$root/messages/de.txt" >/dev/null &&
   "$tool" --image out/again.exe --out out/third.exe --name Third >/dev/null; then
  echo "ok rebrand-other-languages"
else
  echo "FAILED rebrand-other-languages: an image branded with English texts alone was refused"
  failures=$((failures + 1))
fi

# The output is written under a temporary name and renamed: a file that the
# output's name is a hard link of keeps its bytes.
cases=$((cases + 1))
echo "the other file" >linked-original.txt
ln -f linked-original.txt out/linked.exe
if "$tool" --image launcher.exe --out out/linked.exe --name Linked >/dev/null &&
   [ "$(cat linked-original.txt)" = "the other file" ] && cmp -s <(head -c 2 out/linked.exe) <(printf MZ); then
  echo "ok write-replaces-the-name"
else
  echo "FAILED write-replaces-the-name: the file linked to the output changed"; failures=$((failures + 1))
fi

echo "$cases cases, $failures failed"
[ "$failures" -eq 0 ]
