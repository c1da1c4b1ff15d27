#!/usr/bin/env bash
# build.sh <host|host32|sanitize|win64|win32> [targets...]: configures (once) and
# builds one edition under build/<edition>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
edition=$1; shift || true
dir="$root/build/$edition"
args=(-G Ninja -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release)
# Paths under the tree hash relative to it, so worktrees share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
command -v ccache >/dev/null && args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
case "$edition" in
  host) args+=(-DTS_BENCH=ON) ;;
  sanitize) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                   -DTS_SANITIZE=ON -DTS_FUZZ=ON) ;;
  win64|win32|host32) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$edition.cmake") ;;
  *) echo "usage: build.sh host|host32|sanitize|win64|win32 [targets...]" >&2; exit 2 ;;
esac
# Configure every time: folders appear as the program grows.
cmake "${args[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --target "$@" -- --quiet
else
  cmake --build "$dir" -- --quiet
fi
