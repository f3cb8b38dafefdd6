#!/bin/sh
# start-program.sh BUILD_DIR WORKDIR [EXE]: starts the program (by default BUILD_DIR/shell/Kasomat.exe) under
# Wine in WORKDIR, in the Wine prefix KASOMAT_WINEPREFIX (never an inherited WINEPREFIX).
# With no DISPLAY it runs on a virtual X display. Where no window manager runs (that display, or a bare X
# server) nothing would carry out the main window's maximising and placing, so the program then runs in a
# Wine virtual desktop of the screen's size.
set -eu
build=$(cd "$1" && pwd)
work=$2
exe=${3:-$build/shell/Kasomat.exe}
here=$(cd "$(dirname "$0")" && pwd)

unset WINEPREFIX
export KASOMAT_WINEPREFIX="${KASOMAT_WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/kasomat/wine}"

# Wine passes file names to the program in code page 1250: a folder it cannot spell would fail later.
if ! printf '%s' "$work" | iconv -f UTF-8 -t CP1250 >/dev/null 2>&1; then
  echo "Pracovní složku $work nelze použít: její cesta obsahuje znaky, které Windows (kódová stránka 1250)" \
       "neumí zapsat. Zvolte složku, jejíž cesta obsahuje jen česká a anglická písmena." >&2
  exit 1
fi
"$here/wine-prefix.sh" init "$KASOMAT_WINEPREFIX" x11

if [ -z "${DISPLAY:-}" ]; then
  echo "Není DISPLAY: program běží na virtuální obrazovce X (Xvfb)" >&2
  exec xvfb-run -a -s "-screen 0 ${KASOMAT_SCREEN:-1024x768}x24" "$0" "$@"
fi

# A window manager announces itself on the root window (EWMH).
wm=1
if command -v xprop >/dev/null 2>&1; then
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || wm=0
fi
cd "$work"
if [ $wm = 1 ]; then
  exec "$build/wine-run.sh" "$exe"
fi
size=$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) .*/\1/p' | head -n 1)
# Wine's drive Z: is the Unix root.
exec "$build/wine-run.sh" explorer "/desktop=Kasomat,${size:-1024x768}" "Z:$(printf '%s' "$exe" | tr / '\\')"
