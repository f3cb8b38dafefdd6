#!/bin/sh
# scripts/bench.sh [benchmark arguments]: builds the benchmarks in Release without sanitizers and runs each.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
out=${KASOMAT_BUILD:-$src/build}/bench
"$src/scripts/setup.sh"
cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKASOMAT_SANITIZE=OFF >/dev/null
cmake --build "$out"
found=0
for exe in $(find "$out/bench" -maxdepth 2 -type f -perm -u+x -name 'bench_*' | sort); do
  found=1
  echo "== $(basename "$exe")"
  "$exe" "$@"
done
[ $found = 1 ] || echo "no benchmarks yet"
