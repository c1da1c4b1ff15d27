# Sourced by the scripts that run Windows programs: a Wine prefix under
# build/, a display (Xvfb when there is none), a wineserver that stays up
# between programs.
ts_root=${ts_root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX="$ts_root/build/wineprefix"
# Wine's error channel stays on: a program that dies says why in its log.
export WINEDEBUG=${WINEDEBUG:--all,err+all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A UTF-8 locale, so that Wine can give Unix files names of any letters.
case "${LC_ALL:-${LANG:-}}" in *UTF-8* | *utf8*) ;; *) export LANG=C.UTF-8 LC_ALL= ;; esac
TS_WINE=${TS_WINE:-/usr/lib/wine/wine64}
[ -x "$TS_WINE" ] || TS_WINE=$(command -v wine64 || command -v wine)
TS_WINESERVER=${TS_WINESERVER:-/usr/lib/wine/wineserver64}
[ -x "$TS_WINESERVER" ] || TS_WINESERVER=$(command -v wineserver)
ts_xvfb_pid=

ts_wine_start() {
  if [ -z "${DISPLAY:-}" ] || [ "${TS_OWN_DISPLAY:-}" = 1 ]; then
    local n
    for n in $(seq 90 120); do
      [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    ts_xvfb_pid=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
  fi
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/.ts-ready" ]; then
    "$TS_WINE" wineboot -i >/dev/null 2>&1 || true
    "$TS_WINESERVER" -w || true
    touch "$WINEPREFIX/.ts-ready"
  fi
  # Windows not managed: with no window manager on the display, Wine waits
  # two seconds for one at every hide of a managed window.
  if [ ! -f "$WINEPREFIX/.ts-unmanaged" ]; then
    "$TS_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.ts-unmanaged"
  fi
  # A crash prints its backtrace and ends the program at once, instead of a
  # dialog that no one answers until the time limit.
  if [ ! -f "$WINEPREFIX/.ts-no-crash-dialog" ]; then
    "$TS_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.ts-no-crash-dialog"
  fi
  # One server for every program that follows.
  "$TS_WINESERVER" -p >/dev/null 2>&1 || true
}

ts_wine_stop() {
  "$TS_WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "$ts_xvfb_pid" ]; then
    kill "$ts_xvfb_pid" 2>/dev/null || true
    wait "$ts_xvfb_pid" 2>/dev/null || true
  fi
}
