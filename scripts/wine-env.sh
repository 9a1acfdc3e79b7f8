# Sourced by run.sh and test.sh: a display, a 32-bit zh_CN Wine prefix and one wineserver kept alive.
# Usage: source scripts/wine-env.sh <prefix-folder>
export WINEPREFIX="$1" WINEARCH=win32 WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:${VANTOREL_DISPLAY:-71}
  if ! xdpyinfo >/dev/null 2>&1; then
    rm -f "/tmp/.X11-unix/X${DISPLAY#:}" "/tmp/.X${DISPLAY#:}-lock"  # left by a server that is gone
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
  fi
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine: creating prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  timeout 300 wineboot -i >"$WINEPREFIX.boot.log" 2>&1 || true
  timeout 60 wineserver -w || true
  # A crash ends the program at once instead of waiting on a dialog.
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$WINEPREFIX.boot.log" 2>&1 || true
  # Without a window manager, Wine waits on every hide of a managed window; unmanaged windows don't.
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$WINEPREFIX.boot.log" 2>&1 || true
  timeout 60 wineserver -w || true
fi

# One persistent wineserver for the whole run; without it every start pays for Wine's services.
wineserver -p >/dev/null 2>&1 || true
timeout 120 wine wineboot -u >"$WINEPREFIX.start.log" 2>&1 || true
