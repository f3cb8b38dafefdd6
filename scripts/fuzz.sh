#!/bin/sh
# scripts/fuzz.sh TARGET [SECONDS]: builds the fuzz targets with clang and libFuzzer and fuzzes one,
# with coverage in every library. New inputs go to build/fuzz/corpus/TARGET; the run also starts from the
# seed corpus the target's replay test uses. One input may take 10 s and 2 GB at most (a hang or a runaway
# allocation is reported as a finding); the target's temporary files go to a folder removed afterwards.
# Text targets declare a longer longest input (kasomat_fuzz MAX_LEN), tried from the start rather than
# after libFuzzer's slow growth of the length.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
out=${KASOMAT_BUILD:-$src/build}/fuzz
target=$1; seconds=${2:-60}
"$src/scripts/setup.sh"
# The libjpeg-turbo fuzz target exists only where its sources are unpacked (a fresh clone has none yet).
"$src/scripts/fetch-sources.sh"
CC=clang CXX=clang++ cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKASOMAT_LIBFUZZER=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$out" --target "$target"
exe=$(find "$out" -type f -name "$target" -perm -u+x | head -1)
mkdir -p "$out/corpus/$target"
seeds=
[ -f "$out/fuzz-seeds/$target" ] && seeds=$(cat "$out/fuzz-seeds/$target")
maxlen=
[ -f "$out/fuzz-max-len/$target" ] && maxlen=$(cat "$out/fuzz-max-len/$target")
set -- "$out/corpus/$target"
[ -n "$maxlen" ] && set -- -max_len="$maxlen" -len_control=0 "$@"
[ -n "$seeds" ] && [ -d "$seeds" ] && set -- "$@" "$seeds"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kasomat-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM
rc=0
TMPDIR=$scratch "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 "$@" || rc=$?
exit $rc
