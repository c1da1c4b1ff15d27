# Sourced by the test machine's jobs: the Wine prefix, quiet Wine, a display.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root
export WINEPREFIX=/opt/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export DISPLAY=:1
TS_WINE=/usr/lib/wine/wine
TS_WINESERVER=/usr/lib/wine/wineserver32

ts_display_start() {
  Xvfb :1 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  local i
  for i in $(seq 1 300); do
    [ -e /tmp/.X11-unix/X1 ] && return 0
    sleep 0.1
  done
  echo "no display"
  return 1
}
