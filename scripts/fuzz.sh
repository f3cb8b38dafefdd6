#!/bin/sh
# scripts/fuzz.sh TARGET [SECONDS]: builds the fuzz targets with clang and libFuzzer and fuzzes one,
# with coverage in every library, starting from the corpus kept in build/fuzz/corpus/TARGET.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
out=${KASOMAT_BUILD:-$src/build}/fuzz
target=$1; seconds=${2:-60}
"$src/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKASOMAT_LIBFUZZER=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$out" --target "$target"
exe=$(find "$out" -type f -name "$target" -perm -u+x | head -1)
mkdir -p "$out/corpus/$target"
exec "$exe" -max_total_time="$seconds" "$out/corpus/$target"
