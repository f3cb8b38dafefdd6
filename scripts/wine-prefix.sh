#!/bin/sh
# wine-prefix.sh init|start|stop PREFIX [null|x11|desktop]
# null: no display (most tests); x11: windows on the X desktop; desktop: a Wine virtual desktop,
# so that Wine draws the window frames and captions into screenshots.
# A 32-bit Wine prefix in code page 1250; "start" keeps one wineserver for a whole test run.
# PREFIX is made only in a missing or empty folder (or one this script made before, marked so).
set -eu
cmd=$1
export WINEPREFIX="$2"
driver=${3:-null}
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=cs_CZ.UTF-8
SETTINGS_VERSION=4
case $cmd in
  init)    # once per prefix; the lock serialises parallel tests racing to create it
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    ready="$WINEPREFIX/.prefix-ready"
    marker="$WINEPREFIX/.kasomat-prefix"
    if [ ! -f "$ready" ]; then
      # Only a folder that is missing, empty or marked as ours becomes a prefix: a half-made prefix of
      # ours is made again, anything else (someone's own Wine prefix, their files) is left alone.
      if [ -d "$WINEPREFIX" ] && [ -n "$(ls -A "$WINEPREFIX")" ] && [ ! -f "$marker" ]; then
        echo "wine-prefix.sh: $WINEPREFIX is not empty and was not made by Kasomat; it is left untouched." >&2
        echo "Name an empty or missing folder in KASOMAT_WINEPREFIX." >&2
        exit 1
      fi
      [ ! -f "$marker" ] || rm -rf "$WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      : > "$marker"
      env -u DISPLAY wineboot --init >/dev/null 2>&1
      if [ "$driver" = null ]; then
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
      elif [ "$driver" = desktop ]; then
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
      fi
      touch "$ready"
    fi
    # Settings added since a prefix was made are applied to it too (the stamp holds their version).
    if [ "$(cat "$ready")" != "$SETTINGS_VERSION" ]; then
      # The forms name Arial, Times New Roman and Courier New: their metric twins stand in.
      for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1
      done
      # Caption text white, as Windows draws it on its dark title bars (Wine's own scheme has black), so the
      # gradient captions stay readable.
      wine reg add 'HKCU\Control Panel\Colors' /v TitleText /d "255 255 255" /f >/dev/null 2>&1
      # Wine draws the caption buttons with Marlett; it does not find the packaged copy by itself.
      if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
      fi
      # The registry reaches the disk when the server exits (a persistent server of a running test
      # session keeps it and writes it at its own exit).
      timeout 30 wineserver -w || true
      echo "$SETTINGS_VERSION" > "$ready"
    fi
    ;;
  start)
    "$0" init "$WINEPREFIX" "$driver"
    # A server that is still up (another session of this prefix) serves as well.
    wineserver -p </dev/null >/dev/null 2>>"$WINEPREFIX.wineserver.log" || true
    # Boot Wine's services now, detached: started by a test they would hold its output pipe open.
    wine wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)    # only this prefix's server and processes
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    ;;
  *) echo "usage: wine-prefix.sh init|start|stop PREFIX [null|x11|desktop]" >&2; exit 2 ;;
esac
