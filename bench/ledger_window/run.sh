#!/bin/sh
# bench/ledger_window/run.sh [BUILD_DIR]: builds and runs the ledger window benchmark under Wine, in a prefix of
# its own that paints on the X display (the tests' prefix has no display driver, so nothing would reach X), on
# the current display (or an Xvfb of its own without DISPLAY), and prints the load it ran under. BUILD_DIR
# defaults to build/win32.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$src/build/win32}")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
cmake --build "$build" --target bench_ledger_window >/dev/null
export KASOMAT_WINEPREFIX="$build/wineprefix-bench-x11"
"$src/scripts/wine-prefix.sh" init "$KASOMAT_WINEPREFIX" x11
echo "load before: $(uptime)"
"$build/wine-run.sh" "$build/bench/ledger_window/bench_ledger_window.exe"
echo "load after:  $(uptime)"
