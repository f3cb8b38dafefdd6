#!/bin/sh
# bench/startup/startup.sh [BUILD_DIR] [RUNS]: time from launching the program under Wine to its main window's
# first paint, against a trivial maximised window built in the same run, with a warm Wine server (kept running)
# and a cold one (started by the launch). Both run plain on the X display (under whatever window manager runs
# there) and in a Wine virtual desktop. Runs are interleaved; the table gives the median and the range in
# seconds. Without DISPLAY it runs on Xvfb (no window manager). BUILD_DIR defaults to build/win32.
# KASOMAT_BENCH_RAW=1 prints every run as well.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$src/build/win32}")
runs=${2:-7}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
# KASOMAT_BENCH_WM=COMMAND starts a window manager on the display first (e.g. openbox, if installed).
if [ -n "${KASOMAT_BENCH_WM:-}" ]; then
  $KASOMAT_BENCH_WM >/dev/null 2>&1 &
  wm_pid=$!
  i=0; while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && [ $i -lt 100 ]; do
    sleep 0.1; i=$((i+1)); done
fi
cmake --build "$build" --target Kasomat kasomat-install startup_baseline closewin >/dev/null

export KASOMAT_WINEPREFIX="$build/wineprefix-bench"
export WINEPREFIX="$KASOMAT_WINEPREFIX"    # for this script's own wineserver calls
"$src/scripts/wine-prefix.sh" init "$WINEPREFIX" x11
run="$build/wine-run.sh"
work="$build/bench/startup/work"
rm -rf "$work"
"$run" "$build/install/kasomat-install.exe" "Z:$(printf '%s' "$work" | tr / '\\')" >/dev/null
wineserver -k 2>/dev/null || true; wineserver -w
size=$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) .*/\1/p' | head -n 1)
results=$(mktemp)
ready=$(mktemp -u /tmp/kasomat-bench-ready.XXXXXX)
export KASOMAT_READY_FILE="$ready"
finish() {
  [ -z "${KASOMAT_BENCH_RAW:-}" ] || cat "$results" >&2
  rm -f "$results" "$ready"
  wineserver -k 2>/dev/null || true
  [ -z "${wm_pid:-}" ] || kill "$wm_pid" 2>/dev/null || true
}
trap finish EXIT

now() { date +%s%N; }

# once MODE EXE TITLE SERVER: one launch, its time appended to the results.
once() {
  mode=$1 exe=$2 title=$3 server=$4
  if [ "$server" = cold ]; then
    wineserver -k 2>/dev/null || true; wineserver -w
  fi
  rm -f "$ready"
  cd "$work"
  t0=$(now)
  "$run" "$exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  i=0
  while [ ! -e "$ready" ] && [ $i -lt 3000 ]; do sleep 0.005; i=$((i+1)); done
  t1=$(now)
  [ -e "$ready" ] || { echo "startup.sh: $exe never painted" >&2; exit 1; }
  "$run" "$build/tests/smoke/closewin.exe" "$title" 20 </dev/null >/dev/null 2>&1 || true
  wait $pid || true
  echo "$mode $(basename "$exe" .exe) $server $(( (t1 - t0) / 1000000 ))" >> "$results"
}

for mode in window desktop; do
  # The virtual desktop is chosen the way ./run chooses it: in the prefix's settings, read as Wine starts.
  if [ $mode = desktop ]; then
    "$run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "${size:-1024x768}" /f >/dev/null 2>&1
  else
    "$run" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  fi
  wineserver -k 2>/dev/null || true; wineserver -w
  for r in $(seq "$runs"); do
    for server in warm cold; do
      if [ "$server" = warm ]; then
        "$src/scripts/wine-prefix.sh" start "$WINEPREFIX" x11
      fi
      once $mode "$build/bench/startup/startup_baseline.exe" Baseline $server
      [ "$server" = cold ] || "$src/scripts/wine-prefix.sh" start "$WINEPREFIX" x11
      once $mode "$build/shell/Kasomat.exe" "Kasomat 4.6" $server
    done
  done
done

wm=none
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && wm=EWMH
echo "Launch to first paint of the main window, seconds (median, min..max of $runs runs); window manager: $wm"
printf '%-8s %-18s %-5s %s\n' display program server time
sort -k1,1 -k2,2 -k3,3 -k4,4n "$results" | awk '
  function flush() { if (n) printf "%-8s %-18s %-5s %.2f (%.2f..%.2f)\n", k1, k2, k3, v[int((n+1)/2)]/1000, v[1]/1000, v[n]/1000 }
  { key = $1 " " $2 " " $3; if (key != last) { flush(); n = 0; last = key; k1 = $1; k2 = $2; k3 = $3 } v[++n] = $4 }
  END { flush() }'
