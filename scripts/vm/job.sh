#!/bin/sh
# The test run inside the machine (the share's "job"). The share holds bin/
# (the win32 programs), pe/ (files for tspe and the tests), tspe.list (files
# tspe.exe prints), programs.list ("<test program>|<locale>|<gtest filter>"
# lines, longest first) and limits (shell assignments). Results go to out/
# in the share.
# Two lanes run side by side, each with its own Wine prefix and display:
# lane 2 prints the PE files and checks the main window first; both then
# take the test programs in the list's order, each program once. With one
# display only, its lane does all of it.
set -f
. /mnt/job/guest-env.sh
. /mnt/job/limits
out=/mnt/job/out
mkdir -p "$out/tspe" "$out/tests"
now() { date +%s; }
started=$(now)
# Programs run from the machine's own disk (run from the share they crash).
rm -rf /opt/ts /tmp/claims && mkdir -p /opt/ts /tmp/claims && cp -r /mnt/job/bin /mnt/job/pe /opt/ts/
echo "job: copied after $(($(now) - started)) s"

# tspe.exe over each file, run from the file's folder with its bare name.
print_pe_files() {
  while read -r f; do
    [ -n "$f" ] || continue
    (cd /opt/ts/pe && timeout "$TSPE_SECONDS" $TS_WINE /opt/ts/bin/tspe.exe "$f" \
       >"$out/tspe/$f.out" 2>"$out/tspe/$f.err"; echo $? >"$out/tspe/$f.rc")
  done </mnt/job/tspe.list
  echo "job: tspe done after $(($(now) - started)) s"
}

# The main window: its process list shows the program's own process (read
# from its rows by ts_listcheck.exe); then a picture of the screen.
check_main_window() {
  cd /opt/ts/bin
  timeout "$SHOT_SECONDS" $TS_WINE /opt/ts/bin/taskscope.exe >"$out/taskscope.log" 2>&1 &
  program=$!
  shown=0
  if timeout "$SHOT_SECONDS" $TS_WINE /opt/ts/bin/ts_listcheck.exe "$SHOT_SECONDS" >"$out/listcheck.log" 2>&1; then
    sleep "$SHOT_SETTLE"
    xwd -root -silent >"$out/main.xwd" && shown=1
  fi
  echo "$shown" >"$out/main.shown"
  kill "$program" 2>/dev/null
  wait "$program"
  cd /
  echo "job: main window done after $(($(now) - started)) s"
}

# The Wine test programs, one Wine start each; a program is claimed by the
# first lane that comes to it.
run_programs() {
  while IFS='|' read -r name locale filter; do
    [ -n "$name" ] || continue
    mkdir "/tmp/claims/$name" 2>/dev/null || continue
    t0=$(now)
    # A UTF-8 locale, so that Wine can give Unix files names of any letters.
    (cd /opt/ts/bin && env LANG=C.UTF-8 ${locale:+LC_ALL=$locale} ${filter:+GTEST_FILTER=$filter} WINEDEBUG=-all,err+all \
       timeout "$PROGRAM_SECONDS" $TS_WINE "./$name" >"$out/tests/$name.log" 2>&1; echo $? >"$out/tests/$name.rc")
    echo "$(($(now) - t0))" >"$out/tests/$name.seconds"
    echo "job: lane $1: $name: status $(cat "$out/tests/$name.rc"), $(($(now) - t0)) s"
  done </mnt/job/programs.list
}

# lane N [first]: the test programs in lane N's prefix and display; with
# "first", the PE files and the main window before them.
lane() {
  ts_lane "$1"
  $TS_WINESERVER -p
  if [ "$2" = first ]; then
    print_pe_files
    check_main_window
  fi
  run_programs "$1"
  $TS_WINESERVER -k 2>/dev/null
  echo "job: lane $1 done after $(($(now) - started)) s"
}

# The displays start one after the other (two X servers starting at the
# same moment are a race this job need not run). A lane without a display
# leaves its work to the other.
displays=
for n in 1 2; do
  ts_lane "$n"
  if ts_display_start "$out/xvfb-$n.log"; then
    displays="$displays $n"
  else
    echo "job: lane $n has no display; Xvfb said:"
    tail -n 20 "$out/xvfb-$n.log" | sed "s/^/job:   /"
  fi
done
echo "job: displays up after $(($(now) - started)) s:$displays"

export TS_PE_FIXTURE_DIR=/opt/ts/pe
# Fewer open/close cycles in the leak tests: a leak a cycle still shows.
export TS_MAX_CYCLES=$MAX_CYCLES
# Every timing bound of the tests, scaled to this machine's speed.
export TS_TIME_FACTOR=$TIME_FACTOR
case "$displays" in
  " 1 2") lane 1 & lane1=$!; lane 2 first; wait $lane1 ;;
  " "[12]) lane "${displays# }" first ;;
  *) echo "job: no display: nothing runs" ;;
esac
echo "job: all done after $(($(now) - started)) s"
echo "$(($(now) - started))" >"$out/done"
