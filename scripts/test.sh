#!/usr/bin/env bash
# Installs what is missing, builds every edition and runs all tests:
# host tests (gcc) with the host benchmarks in their short mode, sanitized
# host tests and fuzzers (clang), the host tests at 32 bits (host32, under
# qemu-i386-static), Wine tests and short Wine benchmarks of the win64
# edition, and the win32 edition with its Wine test programs in an emulated
# i386 machine (TS_WIN32_VM=0 leaves that out). The machine's image is made
# beside the host and Wine tests when the cache does not hold it. Ends with
# each stage's minutes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
status=0
stages=()
run_started=$(date +%s)

# stage <name> <command...>: runs one stage, notes its minutes and whether it
# failed; the run goes on to the next stage either way.
stage() {
  local name=$1; shift
  echo "== $name"
  local t0 rc
  t0=$(date +%s)
  "$@"
  rc=$?
  local s=$(($(date +%s) - t0))
  stages+=("$(printf '%-40s %5.1f min  %s' "$name" "$(awk -v s="$s" 'BEGIN { print s / 60 }')" "$([ $rc -eq 0 ] && echo ok || echo FAILED)")")
  [ $rc -eq 0 ] || status=1
  return 0
}

summary() {
  echo "== stage times"
  printf '   %s\n' "${stages[@]}"
  printf '   %-40s %5.1f min\n' "whole run" "$(awk -v s="$(($(date +%s) - run_started))" 'BEGIN { print s / 60 }')"
}
trap summary EXIT

stage "install" bash scripts/deps.sh || exit 1
[ $status -eq 0 ] || exit 1

# Before the builds: a folder that includes or links one above it, or two
# that depend on each other, fails here with the files named.
stage "folders depend one way" bash scripts/check-folders.sh

vm=${TS_WIN32_VM:-1}
for e in host sanitize host32 win64 win32; do
  stage "build $e" bash scripts/build.sh "$e"
done
image_pid=
if [ "$vm" != 0 ]; then
  mkdir -p build/vm
  # The machine's image (when the cache lacks it) is made while the host and
  # Wine tests run: it boots at the lowest priority and takes what they
  # leave of the cores. Beside the builds it got too little to finish.
  bash scripts/win32-vm.sh --image >build/vm/image.log 2>&1 &
  image_pid=$!
fi
for e in host sanitize host32; do
  stage "host tests ($e)" ctest --test-dir "build/$e" -j"$jobs" --output-on-failure --no-tests=error
done
stage "wine tests (win64)" bash scripts/wine-tests.sh
if [ "$vm" != 0 ]; then
  image_wait() {
    wait "$image_pid"
    image_rc=$?
    sed 's/^/   /' build/vm/image.log
    return $image_rc
  }
  image_rc=1
  stage "machine image (what was left to wait)" image_wait
  # No image, no machine: a second attempt would only double the time.
  [ $image_rc -ne 0 ] || stage "win32 edition in the machine" bash scripts/win32-vm.sh
fi
# Last, with nothing else running: their ratios are measured side by side.
stage "wine benchmarks (win64, short)" bash scripts/wine-bench.sh --short --no-build
exit $status
