#!/usr/bin/env bash
# test-log.sh <edition> <program.exe> <log> <status>: judges one Wine test
# program's run from its GoogleTest log and exit status, for both editions'
# runners. Prints the summary and, on failure, why and the end of the log.
# Fails when the program failed, ended without its summary (a crash: the
# last test started is named), ran no test, or skipped a test that
# tests/wine/skips.list does not allow for this edition.
set -uo pipefail
edition=$1 program=$2 log=$3 status=$4
root=$(cd "$(dirname "$0")/.." && pwd)
skips=$root/tests/wine/skips.list
bad=()
# Windows programs end their lines with CR LF.
text=$(tr -d '\r' <"$log" 2>/dev/null)
grep -E '^\[  (PASSED|FAILED|SKIPPED) |^\[==========\]|tests? ran|FAILED TEST' <<<"$text" | sed 's/^/   /'
ran=$(sed -n -E 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' <<<"$text" | tail -n 1)
if [ "$status" != 0 ]; then
  if [[ "$status" =~ ^[0-9]+$ ]] && [ "$status" -gt 255 ]; then
    bad+=("exited with $status ($(printf '%08X' "$status"))")
  else
    bad+=("exited with $status")
  fi
fi
if [ -z "$ran" ]; then
  last=$(grep -E '^\[ RUN      \] ' <<<"$text" | tail -n 1 | sed 's/^\[ RUN      \] //')
  bad+=("ended without its summary; last test started: ${last:-none}")
elif [ "$ran" -eq 0 ]; then
  bad+=("ran no test")
fi
# gtest lists each skipped test at the end as "[  SKIPPED ] Suite.Name".
while read -r t; do
  [ -n "$t" ] || continue
  if awk -v e="$edition" -v p="$program" -v t="$t" \
       '$1 !~ /^#/ && ($1 == e || $1 == "all") && $2 == p && $3 == t { found = 1 } END { exit !found }' "$skips"; then
    echo "   skipped (allowed): $t"
  else
    bad+=("skipped $t, which tests/wine/skips.list does not allow")
  fi
done < <(sed -n -E 's/^\[  SKIPPED \] ([A-Za-z_0-9\/]+\.[A-Za-z_0-9\/]+)$/\1/p' <<<"$text" | sort -u)
[ ${#bad[@]} -eq 0 ] && exit 0
for b in "${bad[@]}"; do echo "   FAILED: $program $b"; done
echo "   the end of the log (RUN/OK lines and the debugger's module and thread lists left out):"
sed '/^Modules:/,$d' <<<"$text" | grep -v -E '^\[ *(RUN|OK) ' | tail -n 80 | sed 's/^/   | /'
exit 1
