#!/bin/sh
# start-program.sh BUILD_DIR WORKDIR [EXE [ARGS]]: starts the program (by default BUILD_DIR/shell/Kasomat.exe) under
# Wine in WORKDIR, in the Wine prefix KASOMAT_WINEPREFIX (never an inherited WINEPREFIX).
# With no DISPLAY it runs on a virtual X display. Where no window manager runs (that display, or a bare X
# server) nothing would carry out the main window's maximising and placing, so the program then runs in a
# Wine virtual desktop of the screen's size.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# Wine passes file names to the program in code page 1250: a folder it cannot spell would fail later.
if ! printf '%s' "$2" | iconv -f UTF-8 -t CP1250 >/dev/null 2>&1; then
  echo "Pracovní složku $2 nelze použít: její cesta obsahuje znaky, které Windows (kódová stránka 1250)" \
       "neumí zapsat. Zvolte složku, jejíž cesta obsahuje jen česká a anglická písmena." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "Není DISPLAY: program běží na virtuální obrazovce X (Xvfb)" >&2
  exec xvfb-run -a -s "-screen 0 ${KASOMAT_SCREEN:-1024x768}x24" "$0" "$@"
fi

build=$(cd "$1" && pwd)
work=$2
exe=${3:-$build/shell/Kasomat.exe}
if [ $# -ge 3 ]; then shift 3; else shift $#; fi

unset WINEPREFIX
export KASOMAT_WINEPREFIX="${KASOMAT_WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/kasomat/wine}"
"$here/wine-prefix.sh" init "$KASOMAT_WINEPREFIX" x11

# A window manager announces itself on the root window (EWMH) by naming a window of its own that names itself
# again. One that died leaves the root's property behind, naming a window that is gone.
wm_running() {
  wm=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *\(0x[0-9a-fA-F]*\).*/\1/p')
  [ -n "$wm" ] && xprop -id "$wm" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # *$wm\$"
}
desktop=
if command -v xprop >/dev/null 2>&1 && ! wm_running; then
  desktop=$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) .*/\1/p' | head -n 1)
  desktop=${desktop:-1024x768}
fi
# The prefix's desktop setting follows the display; the registry is touched only when that changes.
state="$KASOMAT_WINEPREFIX/.kasomat-desktop"
if [ "$(cat "$state" 2>/dev/null)" != "${desktop:-none}" ]; then
  if [ -n "$desktop" ]; then
    "$build/wine-run.sh" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$build/wine-run.sh" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f >/dev/null 2>&1
  else
    "$build/wine-run.sh" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  fi
  # Wine makes the desktop when its server starts: this server must end first.
  WINEPREFIX="$KASOMAT_WINEPREFIX" timeout 30 wineserver -w || true
  echo "${desktop:-none}" > "$state"
fi
cd "$work"
exec "$build/wine-run.sh" "$exe" "$@"
