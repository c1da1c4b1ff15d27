#!/usr/bin/env bash
# fuzz-run.sh <fuzzer> <corpus> <work dir> <seconds>: runs a libFuzzer program
# for <seconds> over a copy of its corpus. A clean run prints the fuzzer's
# final figures. A run that finds something prints everything but the
# progress lines (so the sanitizer report keeps its whole stack) and each
# failing input as hex, and exits with the fuzzer's status.
set -uo pipefail
if [ $# -ne 4 ]; then
  echo "usage: fuzz-run.sh <fuzzer> <corpus> <work dir> <seconds>" >&2
  exit 2
fi
fuzzer=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts" && cp -r "$corpus"/. "$work/corpus/" || exit 1
log="$work/fuzz.log"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" >"$log" 2>&1
rc=$?
if [ $rc -eq 0 ]; then
  tail -n 12 "$log"
  exit 0
fi
echo "== $(basename "$fuzzer") failed with status $rc; its report:"
grep -Ev '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|INITED|RELOAD|INFO)' "$log"
for f in "$work"/artifacts/*; do
  [ -f "$f" ] || continue
  echo "== failing input $f ($(stat -c %s "$f") bytes):"
  od -A x -t x1z -v "$f" | head -n 256
done
exit $rc
