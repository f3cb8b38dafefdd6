#!/bin/sh
# bench/ledger_window/run.sh [BUILD_DIR]: builds and runs the ledger window benchmark under Wine, on the current
# X display (or an Xvfb of its own without DISPLAY), and prints the load it ran under. BUILD_DIR defaults to
# build/win32.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$src/build/win32}")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
cmake --build "$build" --target bench_ledger_window >/dev/null
echo "load before: $(uptime)"
"$build/wine-run.sh" "$build/bench/ledger_window/bench_ledger_window.exe"
echo "load after:  $(uptime)"
