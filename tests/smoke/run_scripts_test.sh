#!/bin/sh
# run_scripts_test.sh SOURCE_DIR BUILD_DIR: ./run and scripts/start-program.sh beside what already runs on the
# display and in the prefix: a window manager that died is not taken for a running one (the program would come
# up unmanaged, without a virtual desktop), and ./run on a new folder starts the program while another program
# of the prefix runs, instead of waiting for it to end.
set -eu
src=$1
build=$(cd "$2" && pwd)
tmp="$build/tests/smoke/run-scripts"
rm -rf "$tmp"
mkdir -p "$tmp"
export src build tmp KASOMAT_WINEPREFIX="$tmp/prefix"
"$src/scripts/wine-prefix.sh" init "$KASOMAT_WINEPREFIX" x11

xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  set -eu
  fail() { printf "run_scripts_test: %s\n" "$*" >&2; exit 1; }
  # A client that keeps the X server from resetting (which would clear the root window) when the window
  # manager goes.
  xprop -root -spy _NET_ACTIVE_WINDOW >/dev/null 2>&1 &
  keep=$!
  quick() { "$src/scripts/start-program.sh" "$build" "$tmp" "$build/tests/smoke/closewin.exe" "no such window" 0 || true; }
  desktop() { cat "$KASOMAT_WINEPREFIX/.kasomat-desktop"; }

  openbox >/dev/null 2>&1 &
  wm=$!
  i=0; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    sleep 0.1; i=$((i+1)); [ $i -lt 100 ] || fail "openbox did not start"; done
  quick
  [ "$(desktop)" = none ] || fail "a running window manager got a virtual desktop: $(desktop)"
  kill -9 $wm
  wait $wm 2>/dev/null || true
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "the dead window manager left nothing behind"
  quick
  [ "$(desktop)" = 1024x768 ] || fail "a dead window manager was taken for a running one: desktop $(desktop)"

  # A program of the prefix runs (it waits 90 s for a window that never comes); ./run makes a new folder.
  "$build/wine-run.sh" "$build/tests/smoke/closewin.exe" "no such window" 90 </dev/null >/dev/null 2>&1 &
  other=$!
  sleep 3
  ready="$tmp/ready"
  KASOMAT_READY_FILE="$ready" KASOMAT_BUILD=$(dirname "$build") "$src/run" "$tmp/work" </dev/null >"$tmp/run.log" 2>&1 &
  run=$!
  i=0; while [ ! -e "$ready" ] && [ $i -lt 600 ] && kill -0 $run 2>/dev/null; do sleep 0.1; i=$((i+1)); done
  started=no; [ -e "$ready" ] && started=yes
  still=no; kill -0 $other 2>/dev/null && still=yes
  [ $started = no ] || "$build/wine-run.sh" "$build/tests/smoke/closewin.exe" "Kasomat 4.6" 30 </dev/null || true
  # Whatever still runs of this test (./run left waiting, the other program) ends with the prefix server.
  kill $run $other 2>/dev/null || true
  WINEPREFIX="$KASOMAT_WINEPREFIX" wineserver -k 2>/dev/null || true
  wait $run $other 2>/dev/null || true
  kill $keep 2>/dev/null || true
  [ -f "$tmp/work/Kasomat.ini" ] || fail "./run laid out no working folder: $(cat "$tmp/run.log")"
  [ $started = yes ] || fail "./run did not start the program within 60 s: $(cat "$tmp/run.log")"
  [ $still = yes ] || fail "./run started the program only after the other program of the prefix ended"
'
rm -rf "$tmp"
echo "run_scripts_test: ok"
