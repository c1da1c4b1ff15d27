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

# ts_display_start: an X server on $DISPLAY.
ts_display_start() {
  local n=${DISPLAY#:}
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  local i
  for i in $(seq 1 300); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "no display $DISPLAY"
  return 1
}
