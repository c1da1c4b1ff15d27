#!/usr/bin/env bash
# Installs what is missing, builds the win64 edition and starts Taskscope
# under Wine. Without a display it runs inside Xvfb.
#   --screenshot FILE  save a picture of the screen after a few seconds, then exit
#   --delay SECONDS    how long to wait before the screenshot (default 6)
set -euo pipefail
ts_root=$(cd "$(dirname "$0")/.." && pwd)
shot= delay=6
while [ $# -gt 0 ]; do
  case "$1" in
    --screenshot) shot=$(realpath -m "$2"); shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    *) echo "usage: run.sh [--screenshot FILE] [--delay SECONDS]" >&2; exit 2 ;;
  esac
done
cd "$ts_root"
bash scripts/deps.sh
bash scripts/build.sh win64 taskscope
source scripts/wine-env.sh
ts_wine_start
trap ts_wine_stop EXIT
exe="$ts_root/build/win64/src/taskscope.exe"
if [ -z "$shot" ]; then
  "$TS_WINE" "$exe"
  exit 0
fi
"$TS_WINE" "$exe" >/dev/null 2>&1 &
pid=$!
sleep "$delay"
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
kill "$pid" 2>/dev/null || true
echo "screenshot: $shot"
