#!/usr/bin/env bash
# Installs what is missing, builds every edition and runs all tests:
# host tests (gcc), sanitized host tests and fuzzers (clang), Wine tests of
# the win64 edition; the win32 edition is built and type-checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
jobs=$(nproc)
for e in host sanitize win64 win32; do
  echo "== build $e"
  bash scripts/build.sh "$e"
done
status=0
for e in host sanitize; do
  echo "== host tests ($e)"
  ctest --test-dir "build/$e" -j"$jobs" --output-on-failure || status=1
done
echo "== wine tests (win64)"
bash scripts/wine-tests.sh || status=1
exit $status
