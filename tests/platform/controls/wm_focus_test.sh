#!/bin/sh
# wm_focus_test.sh SOURCE_DIR BUILD_DIR EXE: under Xvfb with openbox (a window manager that keeps windows from
# taking the focus by themselves), a click on the main window's button opens a second window, modal and sizeable
# (EXE) or not modal with a single border (EXE --show). The window manager must make the new window the active
# one, and what the user types must reach the edit in it.
set -eu
src=$1; build=$(cd "$2" && pwd); exe=$3
for tool in openbox xdotool xprop; do
  command -v $tool >/dev/null || { echo "wm_focus_test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
# A prefix of the build tree on the X desktop (no virtual desktop: the window manager places the windows).
export KASOMAT_WINEPREFIX="$build/wineprefix-x11" WINEPREFIX="$build/wineprefix-x11"
"$src/scripts/wine-prefix.sh" init "$WINEPREFIX" x11
export build exe
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  i=0; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i+1)); [ $i -lt 100 ] || { echo "wm_focus_test: openbox did not start" >&2; exit 1; }; sleep 0.1
  done
  fails=0
  for mode in "" --show; do
    ready=$(mktemp -u /tmp/kasomat-ready.XXXXXX); result=$(mktemp -u /tmp/kasomat-typed.XXXXXX)
    KASOMAT_READY_FILE=$ready KASOMAT_RESULT_FILE=$result "$build/wine-run.sh" "$exe" $mode </dev/null &
    pid=$!
    i=0; while [ ! -e "$ready" ] && [ $i -lt 600 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; i=$((i+1)); done
    main=$(xdotool search --onlyvisible --name "^Hlavní okno\$" | head -n 1)
    rc=0
    if [ -z "$main" ]; then
      echo "wm_focus_test ${mode:-modal}: no main window" >&2; rc=1
    else
      xdotool mousemove --window "$main" 60 35 click 1
      i=0; second=
      while [ -z "$second" ] && [ $i -lt 100 ]; do
        second=$(xdotool search --onlyvisible --name "^Druhé okno\$" | head -n 1); sleep 0.1; i=$((i+1))
      done
      active=
      i=0; while [ $i -lt 50 ]; do
        active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n "s/.*# \(0x[0-9a-f]*\).*/\1/p")
        [ -n "$second" ] && [ "$((active))" = "$second" ] && break
        sleep 0.1; i=$((i+1))
      done
      if [ -z "$second" ]; then
        echo "wm_focus_test ${mode:-modal}: the second window did not open" >&2; rc=1
      elif [ "$((active))" != "$second" ]; then
        echo "wm_focus_test ${mode:-modal}: the second window opened inactive (active window $active)" >&2; rc=1
      else
        xdotool type --delay 50 abc
        i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done
        typed=$(cat "$result" 2>/dev/null || true)
        [ "$typed" = abc ] || { echo "wm_focus_test ${mode:-modal}: the edit got \"$typed\", not \"abc\"" >&2; rc=1; }
      fi
    fi
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    rm -f "$ready" "$result"
    [ $rc = 0 ] && echo "wm_focus_test ${mode:-modal}: active, typed into" || fails=1
  done
  kill $wm
  WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
  exit $fails
'
