#!/bin/sh
# maximised_wm_test.sh SOURCE_DIR BUILD_DIR: the real program under Xvfb at 1280 x 1024 with openbox, driven with
# the keyboard as a user does: the ledger window (F1) and a chart window (the main menu's pie chart of January)
# cover exactly the area of the maximised main window, with no strip of it showing beside them.
set -eu
src=$1; build=$(cd "$2" && pwd)
for tool in openbox xdotool xprop; do
  command -v $tool >/dev/null || { echo "maximised_wm_test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
# A prefix of the build tree on the X desktop (no virtual desktop: the window manager places the windows).
export KASOMAT_WINEPREFIX="$build/wineprefix-x11" WINEPREFIX="$build/wineprefix-x11"
"$src/scripts/wine-prefix.sh" init "$WINEPREFIX" x11
work=$(mktemp -d /tmp/kasomat-wm-maximised.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/wine-run.sh" "$build/install/kasomat-install.exe" "Z:$(printf '%s' "$work" | tr / '\\')" >/dev/null
wineserver -w
export build work
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  i=0; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i+1)); [ $i -lt 100 ] || { echo "maximised_wm_test: openbox did not start" >&2; exit 1; }; sleep 0.1
  done
  (cd "$work" && exec "$build/wine-run.sh" "$build/shell/Kasomat.exe" </dev/null >/dev/null 2>&1) &
  pid=$!
  # The window named $1, once it shows (up to 60 s).
  window() {
    i=0
    while [ $i -lt 600 ]; do
      w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
      [ -n "$w" ] && { echo "$w"; return 0; }
      sleep 0.1; i=$((i+1))
    done
    return 1
  }
  # X, Y, width and height of a window, once they stay the same for half a second.
  place() {
    last=; i=0
    while [ $i -lt 50 ]; do
      now=$(xdotool getwindowgeometry --shell "$1" | grep -E "^(X|Y|WIDTH|HEIGHT)=" | tr "\n" " ")
      [ "$now" = "$last" ] && { echo "$now"; return 0; }
      last=$now; sleep 0.5; i=$((i+1))
    done
    echo "$now"
  }
  fails=0
  check() { # name window
    got=$(place "$2")
    if [ "$got" = "$main" ]; then echo "maximised_wm_test: $1 covers the main window ($got)"
    else echo "maximised_wm_test: $1 is at $got, the main window at $main" >&2; fails=1; fi
  }
  if ! m=$(window "Kasomat 4.6"); then
    echo "maximised_wm_test: the main window did not show" >&2; fails=1
  else
    main=$(place "$m")
    xdotool windowactivate --sync "$m" key F1
    if l=$(window "Měsíc leden"); then check "the ledger window" "$l"; xdotool windowactivate --sync "$l" key alt+F4
    else echo "maximised_wm_test: the ledger window did not open" >&2; fails=1; fi
    sleep 2
    # Main menu "Databáze", "Grafy Databáze", "Koláčový graf", "Leden".
    xdotool windowactivate --sync "$m" key alt+a g Down Down Down Right Return
    if c=$(window "Koláčový Graf - Leden"); then check "the chart window" "$c"; xdotool windowactivate --sync "$c" key alt+F4
    else echo "maximised_wm_test: the chart window did not open" >&2; fails=1; fi
  fi
  kill $pid 2>/dev/null || true
  WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
  kill $wm 2>/dev/null || true
  exit $fails
'
