#!/usr/bin/env bash
# Runs every Wine test program of the win64 build: one Wine start per
# program, one display and one wineserver for all of them. Arguments go to
# every program (e.g. --gtest_filter=...); TS_WINE_ONLY=<test folder> runs
# that folder's program alone. scripts/test-log.sh judges each run.
set -uo pipefail
ts_root=$(cd "$(dirname "$0")/.." && pwd)
source "$ts_root/scripts/wine-env.sh"
dir="$ts_root/build/win64/tests/wine"
# One program per test folder (as tests/wine/CMakeLists.txt makes them): a
# program that was not built fails the run instead of being left out.
programs=()
for sub in "$ts_root"/tests/wine/*/; do
  name=$(basename "$sub")
  [ "$name" = support ] && continue
  compgen -G "$sub*.cpp" >/dev/null || continue
  [ -n "${TS_WINE_ONLY:-}" ] && [ "$name" != "$TS_WINE_ONLY" ] && continue
  programs+=("$dir/${name}_tests.exe")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "no Wine test folders under $ts_root/tests/wine" >&2
  exit 1
fi
# The PE fixture files come from the host build (the i686 toolchain makes them).
bash "$ts_root/scripts/build.sh" host pe_fixtures pe_large_fixture >/dev/null || exit 1
export TS_PE_FIXTURE_DIR="$ts_root/build/host/tests/fixtures/pe"
ts_wine_start
trap ts_wine_stop EXIT
echo "   skips allowed (tests/wine/skips.list):"
grep -v -E '^(#|$)' "$ts_root/tests/wine/skips.list" | sed 's/^/   - /'
status=0
for p in "${programs[@]}"; do
  name=$(basename "$p")
  if [ ! -f "$p" ]; then
    echo "-- $name: missing (build the win64 edition first)"
    status=1
    continue
  fi
  log="$dir/${name%.exe}.log"
  echo "-- $name"
  # A folder's "locale" file names the locale its program runs in (the
  # system's ANSI code page follows it).
  locale_file="$ts_root/tests/wine/${name%_tests.exe}/locale"
  locale_env=()
  [ -f "$locale_file" ] && locale_env=("LC_ALL=$(cat "$locale_file")")
  t0=$(date +%s)
  (cd "$dir" && env "${locale_env[@]}" timeout 900 "$TS_WINE" "$p" "$@") >"$log" 2>&1
  rc=$?
  echo "   $(($(date +%s) - t0)) s, status $rc"
  bash "$ts_root/scripts/test-log.sh" win64 "$name" "$log" "$rc" || status=1
done
exit $status
