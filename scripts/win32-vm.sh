#!/usr/bin/env bash
# win32-vm.sh [--image | program...]: runs the win32 edition in an emulated i386
# machine (Debian with 32-bit Wine under qemu-system-i386), in one boot:
# tspe.exe over the PE files beside the host32 tspe (same address width), the
# main window listing its own process (ts_listcheck.exe reads its rows; a
# picture in build/vm/main.png), and the Wine test programs (the named ones,
# e.g. "platform_tests", or those tests/wine/win32-vm.conf orders, less the
# tests it leaves out), on two lanes side by side. The machine's image is
# made once and kept in the cache outside the clone ($TS_CACHE_DIR, by
# default ~/.cache/taskscope) under a key of the scripts that make it.
# --image makes the image only (when the cache does not hold it).
# Ends with "N passed, N failed"; fails when anything failed or the machine
# did not finish in time.
#   TS_VM_SECONDS          limit for the boot (default 3600)
#   TS_VM_PROGRAM_SECONDS  limit for each test program (default 2000: three
#                          times the longest, memory_tests, 637 s)
#   TS_VM_MAX_CYCLES       open/close cycles of the leak tests (default 20)
#   TS_VM_TIME_FACTOR      how much slower than the win64 run the tests'
#                          timing bounds may be (default 10)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
vm=$root/build/vm
cache=${TS_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/taskscope}/vm
mkdir -p "$vm" "$cache"
boot_seconds=${TS_VM_SECONDS:-3600}
conf=tests/wine/win32-vm.conf

image_only=0
[ "${1:-}" = --image ] && { image_only=1; shift; }
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  for p in $(awk '$1 == "order" { $1 = ""; print }' "$conf"); do programs+=("${p}_tests"); done
  # Every test folder is in the order: one left out would never run here.
  for sub in tests/wine/*/; do
    name=$(basename "$sub")
    [ "$name" = support ] && continue
    compgen -G "$sub*.cpp" >/dev/null || continue
    [[ " ${programs[*]} " == *" ${name}_tests "* ]] || { echo "$conf: no $name in its order" >&2; exit 1; }
  done
fi
# The tests left out, as one negative gtest filter.
filter=$(awk '$1 == "leave" { printf "%s%s", (n++ ? ":" : "-"), $2 }' "$conf")

# The image, keyed by what makes it.
key=$(cat scripts/vm/image.sh scripts/vm/init scripts/vm/prepare.sh scripts/vm/guest-env.sh |
      sha256sum | cut -c1-16)
image=$cache/image-$key
if [ ! -f "$image/ready" ]; then
  echo "-- making the machine's image ($image)"
  for old in "$cache"/image-*; do [ -d "$old" ] && [ "$old" != "$image" ] && rm -rf "$old"; done
  t0=$(date +%s)
  # Its set-up boot may start while the tests take the cores.
  TS_VM_PREPARE_SECONDS=${TS_VM_PREPARE_SECONDS:-3600} bash scripts/vm/image.sh "$image" || { echo "0 passed, 1 failed"; exit 1; }
  echo "   image made in $(($(date +%s) - t0)) s"
fi

[ $image_only = 1 ] && exit 0

echo "-- building the win32 programs and the host32 tspe"
bash scripts/build.sh win32 taskscope tspe tsscan ts_target ts_fixture_dll ts_listcheck "${programs[@]}" || exit 1
bash scripts/build.sh host32 tspe pe_fixtures pe_large_fixture || exit 1

# The share the machine's job reads.
share=$vm/run
rm -rf "$share" && mkdir -p "$share/bin" "$share/pe" "$share/out"
cp scripts/vm/job.sh "$share/job"
cp scripts/vm/guest-env.sh "$share/"
w32=build/win32
cp "$w32/src/taskscope.exe" "$w32/tools/tspe/tspe.exe" "$w32/tools/tsscan/tsscan.exe" "$share/bin/"
cp "$w32"/tests/wine/*.dll "$w32"/tests/wine/ts_target.exe "$w32"/tests/wine/ts_listcheck.exe "$share/bin/"
for p in "${programs[@]}"; do cp "$w32/tests/wine/$p.exe" "$share/bin/" || exit 1; done
find build/host32/tests/fixtures/pe -maxdepth 1 -type f \
  \( -name '*.dll' -o -name '*.exe' -o -name 'fixture.*' -o -name '*.tpf0' -o -name '*.bin' -o -name '*.avi' \) \
  -exec cp {} "$share/pe/" \;
cp fuzz/pe/corpus/* "$share/pe/"
cp "$w32/src/taskscope.exe" "$share/pe/taskscope32.exe"
# The large fixtures take minutes to print in the machine: left to the host.
(cd "$share/pe" && ls | grep -v -E '^big\.' ) >"$share/tspe.list"
: >"$share/programs.list"
for p in "${programs[@]}"; do
  locale_file=tests/wine/${p%_tests}/locale
  echo "$p.exe|$(cat "$locale_file" 2>/dev/null)|$filter" >>"$share/programs.list"
done
echo "-- left out in the machine (the win64 run has them):"
awk '$1 == "leave" { $1 = "   -"; print }' "$conf"
cat >"$share/limits" <<L
TSPE_SECONDS=300
SHOT_SECONDS=300
SHOT_SETTLE=5
PROGRAM_SECONDS=${TS_VM_PROGRAM_SECONDS:-2000}
MAX_CYCLES=${TS_VM_MAX_CYCLES:-20}
TIME_FACTOR=${TS_VM_TIME_FACTOR:-10}
L

echo "-- booting the machine (limit $boot_seconds s)"
t0=$(date +%s)
bash scripts/vm/boot.sh "$image" "$share" "$boot_seconds" "$vm/console.log" --snapshot
echo "   the machine ran $(($(date +%s) - t0)) s; its job said:"
tr -d '\r' <"$vm/console.log" | grep -a -E '^(job|init):|^no display' | sed 's/^/   | /'
out=$share/out
passed=0 failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "   FAILED: $*"; }
if [ ! -f "$out/done" ]; then
  fail "the machine did not finish its job within $boot_seconds s; the end of its console:"
  tail -n 40 "$vm/console.log" | sed 's/^/   | /'
fi

echo "-- tspe.exe beside the host32 tspe"
host_tspe=(qemu-i386-static "$root/build/host32/tools/tspe/tspe")
while read -r f; do
  [ -f "$out/tspe/$f.rc" ] || { fail "tspe.exe $f did not run"; continue; }
  want=$(cd "$share/pe" && "${host_tspe[@]}" "$f" 2>&1; echo "status $?")
  got=$(cat "$out/tspe/$f.out" "$out/tspe/$f.err" | tr -d '\r'; echo "status $(cat "$out/tspe/$f.rc")")
  if [ "$want" = "$got" ]; then
    pass
    echo "   $f: same ($(echo "$want" | wc -l) lines)"
  else
    fail "tspe.exe $f differs from the host32 tspe:"
    diff <(echo "$want") <(echo "$got") | head -n 20 | sed 's/^/   | /'
  fi
done <"$share/tspe.list"

echo "-- the main window"
sed 's/^/   /' "$out/listcheck.log" 2>/dev/null | tr -d '\r'
if [ "$(cat "$out/main.shown" 2>/dev/null)" = 1 ] && convert "xwd:$out/main.xwd" "$vm/main.png"; then
  pass
  echo "   build/vm/main.png"
else
  fail "the main window did not list its own process"
  sed 's/^/   | /' "$out/taskscope.log" 2>/dev/null | tail -n 20
fi

echo "-- the Wine test programs"
for p in "${programs[@]}"; do
  log=$out/tests/$p.exe.log
  rc=$(cat "$out/tests/$p.exe.rc" 2>/dev/null || echo none)
  echo "-- $p.exe: $(cat "$out/tests/$p.exe.seconds" 2>/dev/null || echo '?') s, status $rc"
  ok=$(tr -d '\r' <"$log" 2>/dev/null | sed -n -E 's/^\[  PASSED  \] ([0-9]+) tests?\.$/\1/p' | tail -n 1)
  passed=$((passed + ${ok:-0}))
  if ! bash scripts/test-log.sh win32 "$p.exe" "$log" "$rc"; then
    bad=$(tr -d '\r' <"$log" 2>/dev/null | sed -n -E 's/^\[  FAILED  \] ([0-9]+) tests?, listed below:$/\1/p' | tail -n 1)
    failed=$((failed + (${bad:-0} > 0 ? ${bad:-0} : 1)))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
