#!/usr/bin/env bash
# Counts the test cases of a ctest run and prints the closing summary:
#
#   test-summary.sh JUNIT.xml RESULTS_DIR [FAILED_NAME...]
#
# JUNIT.xml is ctest's --output-junit file. Every ctest entry is one case,
# except the rig's session start and stop; an entry with a file
# RESULTS_DIR/ENTRY.txt (written by tests/rig/wine-gtest.sh) counts its
# GoogleTest cases instead (tests/rig/e2e-entry.sh writes one for each
# end-to-end entry, whose one case is the entry itself), and a failed entry
# whose cases all passed (its program died outside a test) is one failure
# more. Each FAILED_NAME (a
# preset that did not build) is one failure. Lists the skipped and the failed
# tests and the re-runs after qemu crashes, then ends with the line
# "N passed, M failed" (", S skipped" when anything was skipped). Exits
# non-zero when anything failed or nothing passed.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 JUNIT.xml RESULTS_DIR [FAILED_NAME...]" >&2; exit 2; }
junit=$1 results=$2; shift 2

passed=0 failed_names=("$@") skipped_names=() reruns=0 rig_trouble=()

# One "passed|failed|skipped NAME" line per ctest entry. An entry that did
# not run for any reason but a skip it asked for (a failed fixture, a missing
# program) failed.
ctest_entries() {
  awk '
    function attribute(key,   v) {
      v = $0; if (!sub(".* " key "=\"", "", v)) return ""; sub(/".*/, "", v); return v
    }
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
      gsub(/&apos;/, "'\''", s); gsub(/&amp;/, "\\&", s); return s
    }
    /^\t<testcase / { name = unescape(attribute("name")); status = attribute("status"); skip = ""; inside = 1; next }
    inside && /^\t\t<skipped message="/ { skip = attribute("message") }
    inside && /^\t<\/testcase>/ {
      inside = 0
      if (status == "run") verdict = "passed"
      else if (status == "disabled" || (status == "notrun" && skip ~ /^SKIP_/)) verdict = "skipped"
      else verdict = "failed"
      print verdict, name
    }' "$junit"
}

count() {  # count passed|failed|skipped NAME
  case $1 in
    passed) passed=$((passed + 1)) ;;
    failed) failed_names+=("$2") ;;
    skipped) skipped_names+=("$2") ;;
  esac
}

if [ -s "$junit" ]; then
  while read -r verdict name; do
    case $name in
      rig.start|rig.stop)
        # The session is no test; a broken one shows in the tests that need it.
        [ "$verdict" = passed ] || rig_trouble+=("$name")
        continue ;;
    esac
    file=$results/$name.txt
    if [ ! -f "$file" ]; then
      count "$verdict" "$name"
      continue
    fi
    cases_failed=0
    while read -r case_verdict case_name; do
      if [ "$case_verdict" = reruns ]; then
        reruns=$((reruns + case_name))
        continue
      fi
      # An end-to-end entry is its one case (tests/rig/e2e-entry.sh).
      if [ "$name" = "${name%".$case_name"}.$case_name" ]; then
        count "$case_verdict" "$name"
      else
        count "$case_verdict" "$name.$case_name"
      fi
      [ "$case_verdict" != failed ] || cases_failed=$((cases_failed + 1))
    done <"$file"
    if [ "$verdict" != passed ] && [ $cases_failed -eq 0 ]; then
      count failed "$name"
    fi
  done < <(ctest_entries)
else
  echo "test-summary: ctest gave no results ($junit)" >&2
  failed_names+=("ctest")
fi

echo
[ ${#rig_trouble[@]} -eq 0 ] || echo "The Wine session failed: ${rig_trouble[*]}"
if [ ${#skipped_names[@]} -gt 0 ]; then
  echo "Skipped (${#skipped_names[@]}):"
  printf '  %s\n' "${skipped_names[@]}"
fi
if [ ${#failed_names[@]} -gt 0 ]; then
  echo "Failed (${#failed_names[@]}):"
  printf '  %s\n' "${failed_names[@]}"
fi
echo "($reruns re-runs after qemu crashes)"
line="$passed passed, ${#failed_names[@]} failed"
[ ${#skipped_names[@]} -eq 0 ] || line="$line, ${#skipped_names[@]} skipped"
echo "$line"
[ ${#failed_names[@]} -eq 0 ] && [ ${#rig_trouble[@]} -eq 0 ] && [ "$passed" -gt 0 ]
