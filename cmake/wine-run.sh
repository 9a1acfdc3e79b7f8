#!/usr/bin/env bash
# Runs one Windows program in the test prefix, bounded in time, output to the caller's files.
# Expects WINEPREFIX (and DISPLAY) from scripts/test-env.sh; falls back to the build's prefix.
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/wine-test}"
export WINEPREFIX WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
exec timeout -k 5 "${WINE_TIMEOUT:-300}" wine "$@"
