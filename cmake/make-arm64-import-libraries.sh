#!/usr/bin/env bash
# Makes ARM64 import libraries from the x86_64 mingw-w64 ones: Debian ships
# none for ARM64, and a Windows DLL exports the same names on both machines.
# Each __imp_ symbol of an x86_64 import library is one export; one without
# a code symbol of its own name is data. The DLL's name is the library's
# (libkernel32.a: kernel32.dll), which holds for every library listed here.
# Made at configure time rather than kept in the repository: they follow
# the installed mingw-w64 and take about a second.
# Usage: make-arm64-import-libraries.sh OUT_DIR LIBRARY...
set -euo pipefail
out=$1
shift
source_dir=/usr/x86_64-w64-mingw32/lib
mkdir -p "$out"
for name in "$@"; do
  library="$source_dir/lib$name.a"
  [ -f "$library" ] || { echo "no import library $library" >&2; exit 1; }
  def="$out/$name.def"
  symbols=$(llvm-nm-14 --defined-only --no-sort "$library" 2>/dev/null || true)
  {
    echo "LIBRARY $name.dll"
    echo "EXPORTS"
    awk '
      $2 == "T" { code[$3] = 1 }
      $2 == "I" && $3 ~ /^__imp_/ { imported[substr($3, 7)] = 1 }
      END { for (s in imported) print s (s in code ? "" : " DATA") }
    ' <<<"$symbols" | LC_ALL=C sort
  } >"$def.new"
  if [ "$(wc -l <"$def.new")" -le 2 ]; then
    echo "no exports found in $library" >&2
    exit 1
  fi
  mv "$def.new" "$def"
  llvm-dlltool-14 -m arm64 -d "$def" -l "$out/lib$name.a"
done
