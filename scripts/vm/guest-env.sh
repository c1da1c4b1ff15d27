# Sourced by the test machine's jobs: quiet Wine, and for each of the two
# lanes (1 and 2) its own Wine prefix and display, so that two programs run
# side by side, one on each of the machine's cores.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root
export WINEPREFIX=/opt/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export DISPLAY=:1
TS_WINE=/usr/lib/wine/wine
TS_WINESERVER=/usr/lib/wine/wineserver32

# ts_lane N: the prefix and display of lane N.
ts_lane() {
  if [ "$1" = 1 ]; then export WINEPREFIX=/opt/wineprefix; else export WINEPREFIX=/opt/wineprefix$1; fi
  export DISPLAY=:$1
}

# ts_display_start [log]: an X server on $DISPLAY, its output to log; up to
# three tries, each given a minute to open its socket.
ts_display_start() {
  local n=${DISPLAY#:} log=${1:-/dev/null} try i pid
  for try in 1 2 3; do
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >>"$log" 2>&1 &
    pid=$!
    for i in $(seq 1 600); do
      [ -e "/tmp/.X11-unix/X$n" ] && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "no display $DISPLAY (try $try)"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
  done
  return 1
}
