#!/usr/bin/env bash
# wine-bench.sh [--short] [--no-build] [name...]: builds what the Wine
# benchmark programs need and runs them (all, or the named ones, e.g.
# "list_fill"), one Wine start each. Exits non-zero when a program fails its
# own checks: a wrong result, or a ratio goal missed by more than the
# machine's noise.
#   --short     fewer repetitions (TS_BENCH_SHORT=1), the same checks; what
#               the test command runs
#   --no-build  runs the programs of the existing win64 build (the test
#               command has built both editions already)
set -uo pipefail
ts_root=$(cd "$(dirname "$0")/.." && pwd)
short=0
build=1
names=()
for a in "$@"; do
  case "$a" in
    --short) short=1 ;;
    --no-build) build=0 ;;
    -*) echo "usage: wine-bench.sh [--short] [--no-build] [name...]" >&2; exit 2 ;;
    *) names+=("$a") ;;
  esac
done
dir="$ts_root/build/win64/bench/wine"
if [ ${#names[@]} -eq 0 ]; then
  for src in "$ts_root"/bench/wine/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
if [ $build = 1 ]; then
  bash "$ts_root/scripts/deps.sh"
  targets=()
  for n in "${names[@]}"; do targets+=("${n}_bench"); done
  # pe_window reads the large PE fixture, which the host build makes.
  bash "$ts_root/scripts/build.sh" host pe_large_fixture >/dev/null || exit 1
  bash "$ts_root/scripts/build.sh" win64 "${targets[@]}" || exit 1
fi
export TS_PE_FIXTURE_DIR="$ts_root/build/host/tests/fixtures/pe"
export TS_BENCH_SHORT=$short
source "$ts_root/scripts/wine-env.sh"
ts_wine_start
trap ts_wine_stop EXIT
# A short program that hangs must not hold up the test command for long.
limit=$([ $short = 1 ] && echo 300 || echo 1800)
status=0
for n in "${names[@]}"; do
  p="$dir/${n}_bench.exe"
  echo "-- $(basename "$p")"
  if [ ! -f "$p" ]; then
    echo "   missing: $p (build the win64 edition)"
    status=1
    continue
  fi
  started=$SECONDS
  (cd "$dir" && timeout "$limit" "$TS_WINE" "$p")
  rc=$?
  echo "   exit $rc after $((SECONDS - started)) s"
  [ $rc -eq 0 ] || status=1
done
exit $status
