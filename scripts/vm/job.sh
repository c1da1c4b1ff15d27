#!/bin/sh
# The test run inside the machine (the share's "job"). The share holds bin/
# (the win32 programs), pe/ (files for tspe and the tests), tspe.list (files
# tspe.exe prints), programs.list ("<test program> [locale]" lines) and
# limits (shell assignments). Results go to out/ in the share.
. /mnt/job/guest-env.sh
. /mnt/job/limits
out=/mnt/job/out
mkdir -p "$out/tspe" "$out/tests"
now() { date +%s; }
started=$(now)
# Programs run from the machine's own disk (run from the share they crash).
rm -rf /opt/ts && mkdir -p /opt/ts && cp -r /mnt/job/bin /mnt/job/pe /opt/ts/
ts_display_start || exit 1
$TS_WINESERVER -p
echo "job: copied and display up after $(($(now) - started)) s"

# tspe.exe over each file, run from the file's folder with its bare name.
while read -r f; do
  [ -n "$f" ] || continue
  (cd /opt/ts/pe && timeout "$TSPE_SECONDS" $TS_WINE /opt/ts/bin/tspe.exe "$f" \
     >"$out/tspe/$f.out" 2>"$out/tspe/$f.err"; echo $? >"$out/tspe/$f.rc")
done </mnt/job/tspe.list
echo "job: tspe done after $(($(now) - started)) s"

# The main window, once it shows its process list, on a picture.
cd /opt/ts/bin
timeout "$SHOT_SECONDS" $TS_WINE /opt/ts/bin/taskscope.exe >"$out/taskscope.log" 2>&1 &
program=$!
cd /
shown=0
if timeout "$SHOT_SECONDS" xdotool search --sync --onlyvisible --name '^Taskscope$' >/dev/null 2>&1; then
  sleep "$SHOT_SETTLE"
  xwd -root -silent >"$out/main.xwd" && shown=1
fi
echo "$shown" >"$out/main.shown"
kill "$program" 2>/dev/null
wait "$program"
echo "job: main window done after $(($(now) - started)) s"

# The Wine test programs, one Wine start each, with the fixture files.
export TS_PE_FIXTURE_DIR=/opt/ts/pe
# Fewer open/close cycles in the leak tests: a leak a cycle still shows.
export TS_MAX_CYCLES=$MAX_CYCLES
while read -r name locale; do
  [ -n "$name" ] || continue
  t0=$(now)
  (cd /opt/ts/bin && env ${locale:+LC_ALL=$locale} timeout "$PROGRAM_SECONDS" $TS_WINE "./$name" \
     >"$out/tests/$name.log" 2>&1; echo $? >"$out/tests/$name.rc")
  echo "job: $name: status $(cat "$out/tests/$name.rc"), $(($(now) - t0)) s"
done </mnt/job/programs.list
$TS_WINESERVER -k 2>/dev/null
echo "job: all done after $(($(now) - started)) s"
echo "$(($(now) - started))" >"$out/done"
