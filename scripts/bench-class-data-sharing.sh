#!/usr/bin/env bash
# What class data sharing as the launcher manages it saves on a real VM:
# Debian's OpenJDK 17, natively, hosted through the launcher's own VM code
# (bench/class_data_sharing/cds_host.cpp). The application is a generated
# jar of CLASSES classes whose main loads and uses every one of them.
# Measured, interleaved in every round:
#   none   no sharing options, as without "Class Data Sharing"
#   first  the first run with it: no archive yet, the VM writes one at its end
#   later  a run that maps the archive a first run left
# Each figure is the time from creating the VM to the end of main, and the
# time DestroyJavaVM takes (the first run writes the archive there). Prints
# the medians and the ratios against "none".
#
#   scripts/bench-class-data-sharing.sh [RUNS] [CLASSES]     (default 15 rounds, 2000 classes)
#
# Needs the native preset's cds_host (built when missing) and OpenJDK 17.
# Not a test: it prints figures and fails only when a run fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=${1:-15} classes=${2:-2000}
[[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 1 ] && [ "$runs" -le 200 ] &&
  [[ "$classes" =~ ^[0-9]+$ ]] && [ "$classes" -ge 1 ] && [ "$classes" -le 20000 ] ||
  { echo "usage: $0 [RUNS 1-200] [CLASSES 1-20000]" >&2; exit 2; }
jdk=/usr/lib/jvm/java-17-openjdk-amd64
host=$root/build/native/bench/class_data_sharing/cds_host
if [ ! -x "$host" ]; then
  (cd "$root" && { [ -f build/native/build.ninja ] || cmake --preset native >/dev/null; } &&
    cmake --build build/native --target cds_host >/dev/null)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/bench" "$work/classes"
# Each class has a static initialiser, fields and a few methods, so that
# loading, linking and initialising it is the kind of work an application's
# classes cost.
for ((i = 0; i < classes; i++)); do
  cat >"$work/src/bench/C$i.java" <<JAVA
package bench;
public class C$i {
    static final int[] TABLE = new int[8];
    static { for (int k = 0; k < TABLE.length; k++) TABLE[k] = k * $i; }
    private final String name = "C$i";
    public int work(int x) { return x + TABLE[x & 7] + name.length(); }
    public String describe() { return name + ":" + work($i); }
    public static int run(int x) { return new C$i().work(x) + new C$i().describe().length(); }
}
JAVA
done
{
  echo "package bench;"
  echo "public class Main {"
  echo "    public static void main(String[] args) {"
  echo "        long sum = 0;"
  for ((i = 0; i < classes; i++)); do echo "        sum += C$i.run($i);"; done
  echo "        if (sum == 42) System.out.println(sum);"
  echo "    }"
  echo "}"
} >"$work/src/bench/Main.java"
"$jdk/bin/javac" -d "$work/classes" $(find "$work/src" -name '*.java')
"$jdk/bin/jar" cf "$work/app.jar" -C "$work/classes" .

run() {  # mode archive -> "create_to_main_end_us=.. destroy_us=.."
  "$host" "$jdk/lib/server/libjvm.so" "$work/app.jar" bench/Main "$1" "$2"
}
run first "$work/later.jsa" >/dev/null   # the archive that every "later" run maps
run none "$work/none.jsa" >/dev/null     # warm-up
declare -A main=() end=() main_median=() end_median=()
for ((r = 0; r < runs; r++)); do
  for mode in none first later; do
    rm -f "$work/first.jsa"
    line=$(run "$mode" "$work/$mode.jsa")
    [[ $line =~ ^create_to_main_end_us=([0-9]+)\ destroy_us=([0-9]+)$ ]] || { echo "run $mode: $line" >&2; exit 1; }
    main[$mode]+="${BASH_REMATCH[1]} "
    end[$mode]+="${BASH_REMATCH[2]} "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
echo "OpenJDK 17 natively, $classes classes, $runs interleaved rounds, median:"
for mode in none first later; do
  m=$(median <<<"${main[$mode]}") d=$(median <<<"${end[$mode]}")
  main_median[$mode]=$m end_median[$mode]=$d
  printf '  %-6s create VM to the end of main: %7.1f ms, DestroyJavaVM: %6.1f ms\n' "$mode" \
    "$(awk "BEGIN {print $m / 1000}")" "$(awk "BEGIN {print $d / 1000}")"
done
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
echo "  ratio first / none, to the end of main: $(ratio "${main_median[first]}" "${main_median[none]}")"
echo "  ratio later / none, to the end of main: $(ratio "${main_median[later]}" "${main_median[none]}")"
echo "  the first run's end writes the archive: $(awk "BEGIN {printf \"%+.1f\", (${end_median[first]} - ${end_median[none]}) / 1000}") ms in DestroyJavaVM"
