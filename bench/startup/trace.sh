#!/bin/sh
# bench/startup/trace.sh [BUILD_DIR] [RUNS]: where a warm start's time goes. Launches the program RUNS times
# (default 9) with a warm Wine server, plain on the X display and in a Wine virtual desktop, each start writing
# its trace (KASOMAT_STARTUP_TRACE: milliseconds since the process was made at each step); prints per step the
# median and the least time since the step before, and the launch to the first paint over. Without DISPLAY it
# runs on Xvfb; KASOMAT_BENCH_WM=COMMAND starts a window manager first, as in startup.sh.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$src/build/win32}")
runs=${2:-9}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
if [ -n "${KASOMAT_BENCH_WM:-}" ]; then
  $KASOMAT_BENCH_WM >/dev/null 2>&1 &
  wm_pid=$!
  i=0; while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && [ $i -lt 100 ]; do
    sleep 0.1; i=$((i+1)); done
fi
cmake --build "$build" --target Kasomat kasomat-install closewin >/dev/null

export KASOMAT_WINEPREFIX="$build/wineprefix-bench"
export WINEPREFIX="$KASOMAT_WINEPREFIX"
"$src/scripts/wine-prefix.sh" init "$WINEPREFIX" x11
run="$build/wine-run.sh"
work="$build/bench/startup/trace-work"
rm -rf "$work"
"$run" "$build/install/kasomat-install.exe" "Z:$(printf '%s' "$work" | tr / '\\')" >/dev/null
size=$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) .*/\1/p' | head -n 1)
traces=$(mktemp -d)
ready=$(mktemp -u /tmp/kasomat-trace-ready.XXXXXX)
finish() {
  rm -rf "$traces" "$ready"
  wineserver -k 2>/dev/null || true
  [ -z "${wm_pid:-}" ] || kill "$wm_pid" 2>/dev/null || true
}
trap finish EXIT
now() { date +%s%N; }

for mode in window desktop; do
  if [ $mode = desktop ]; then
    "$run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "${size:-1024x768}" /f >/dev/null 2>&1
  else
    "$run" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  fi
  wineserver -k 2>/dev/null || true; wineserver -w
  "$src/scripts/wine-prefix.sh" start "$WINEPREFIX" x11
  for r in $(seq "$runs"); do
    rm -f "$ready"
    t0=$(now)
    (cd "$work" && KASOMAT_READY_FILE="$ready" KASOMAT_STARTUP_TRACE="$traces/$mode.$r" \
       "$run" "$build/shell/Kasomat.exe" </dev/null >/dev/null 2>&1) &
    pid=$!
    i=0
    while [ ! -e "$ready" ] && [ $i -lt 3000 ]; do sleep 0.005; i=$((i+1)); done
    t1=$(now)
    [ -e "$ready" ] || { echo "trace.sh: the program never painted" >&2; exit 1; }
    echo "$(( (t1 - t0) / 1000000 )) launch to ready" >> "$traces/$mode.$r"
    "$run" "$build/tests/smoke/closewin.exe" "Kasomat 4.6" 20 </dev/null >/dev/null 2>&1 || true
    wait $pid || true
  done
  echo "Warm start, $mode mode, $runs runs: ms since the step before (median, least); load $(cut -d' ' -f1-3 /proc/loadavg)"
  # Each trace's lines in order: the step's time less the one before (the first: since the process was made).
  for f in "$traces/$mode".*; do
    awk '{ t = $1; $1 = ""; step = substr($0, 2); if (step == "launch to ready") d = t; else { d = t - prev; prev = t }
           printf "%d\t%s\t%.1f\n", NR, step, d }' "$f"
  done | sort -t "$(printf '\t')" -k1,1n -k3,3n | awk -F '\t' '
    function flush() { if (n) printf "%8.1f %8.1f  %s\n", v[int((n+1)/2)], v[1], name }
    $1 != last { flush(); n = 0; last = $1; name = $2 } { v[++n] = $3 } END { flush() }'
done
