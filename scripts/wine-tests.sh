#!/usr/bin/env bash
# Runs every Wine test program of the win64 build: one Wine start per
# program, one display and one wineserver for all of them.
set -uo pipefail
ts_root=$(cd "$(dirname "$0")/.." && pwd)
source "$ts_root/scripts/wine-env.sh"
dir="$ts_root/build/win64/tests/wine"
shopt -s nullglob
programs=("$dir"/*_tests.exe)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no Wine test programs"
  exit 0
fi
ts_wine_start
trap ts_wine_stop EXIT
status=0
for p in "${programs[@]}"; do
  name=$(basename "$p")
  log="$dir/${name%.exe}.log"
  echo "-- $name"
  (cd "$dir" && timeout 900 "$TS_WINE" "$p" "$@") >"$log" 2>&1
  rc=$?
  # The runner's summary, and every failure in full.
  grep -E '^\[  (PASSED|FAILED|SKIPPED) |^\[==========\]|tests? ran|FAILED TEST' "$log" | sed 's/^/   /'
  if [ $rc -ne 0 ]; then
    status=1
    echo "   $name exited with $rc; log:"
    grep -v '^\[ *\(RUN\|OK\) ' "$log" | tail -n 80 | sed 's/^/   | /'
  fi
done
exit $status
