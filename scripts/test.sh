#!/usr/bin/env bash
# Installs what is missing, builds every edition and runs all tests:
# host tests (gcc), sanitized host tests and fuzzers (clang), the host tests
# at 32 bits (host32, under qemu-i386-static), Wine tests of the win64
# edition, and the win32 edition with all its Wine test programs in an
# emulated i386 machine (TS_WIN32_VM=0 leaves that out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
jobs=$(nproc)
for e in host sanitize host32 win64 win32; do
  echo "== build $e"
  bash scripts/build.sh "$e"
done
status=0
for e in host sanitize host32; do
  echo "== host tests ($e)"
  ctest --test-dir "build/$e" -j"$jobs" --output-on-failure || status=1
done
echo "== wine tests (win64)"
bash scripts/wine-tests.sh || status=1
if [ "${TS_WIN32_VM:-1}" != 0 ]; then
  echo "== win32 edition in the emulated machine"
  bash scripts/win32-vm.sh || status=1
fi
exit $status
