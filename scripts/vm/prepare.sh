#!/bin/sh
# The test machine's set-up, run once in it while its image is made:
# debootstrap's second stage, then a Wine prefix with the settings the tests
# need. Writes out/ready to the share when all went well.
. /mnt/job/guest-env.sh
set -e
started=$(date +%s)
if [ -d /debootstrap ]; then
  /debootstrap/debootstrap --second-stage
  echo "prepare: second stage took $(($(date +%s) - started)) s"
fi
# The second stage unmounts /proc on its way out; Wine needs it.
mountpoint -q /proc || mount -t proc proc /proc
ls -l $TS_WINE $TS_WINESERVER
ts_display_start
started=$(date +%s)
timeout 900 $TS_WINE wineboot -i >/dev/null 2>&1 || true
timeout 300 $TS_WINESERVER -w || true
# A crash prints its backtrace and ends the program instead of a dialog no
# one answers; windows unmanaged (no window manager waits).
timeout 300 $TS_WINE reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
timeout 300 $TS_WINE reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
timeout 300 $TS_WINESERVER -w || true
# The second lane's prefix: the same settings.
cp -a /opt/wineprefix /opt/wineprefix2
echo "prepare: Wine prefix took $(($(date +%s) - started)) s"
test -f $WINEPREFIX/system.reg && test -f /opt/wineprefix2/system.reg
apt-get clean
touch /mnt/job/out/ready
