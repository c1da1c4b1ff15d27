#!/usr/bin/env bash
# wine-bench.sh [name...]: builds the win64 edition and runs the Wine
# benchmark programs (all, or the named ones, e.g. "list_fill"), one Wine
# start each. Exits non-zero when a program fails its own checks.
set -uo pipefail
ts_root=$(cd "$(dirname "$0")/.." && pwd)
bash "$ts_root/scripts/deps.sh"
bash "$ts_root/scripts/build.sh" win64 || exit 1
source "$ts_root/scripts/wine-env.sh"
dir="$ts_root/build/win64/bench/wine"
programs=()
if [ $# -gt 0 ]; then
  for n in "$@"; do programs+=("$dir/${n}_bench.exe"); done
else
  shopt -s nullglob
  programs=("$dir"/*_bench.exe)
fi
if [ ${#programs[@]} -eq 0 ]; then
  echo "no Wine benchmark programs in $dir" >&2
  exit 1
fi
ts_wine_start
trap ts_wine_stop EXIT
status=0
for p in "${programs[@]}"; do
  echo "-- $(basename "$p")"
  if [ ! -f "$p" ]; then
    echo "   missing: $p"
    status=1
    continue
  fi
  (cd "$dir" && timeout 1800 "$TS_WINE" "$p") || status=1
done
exit $status
