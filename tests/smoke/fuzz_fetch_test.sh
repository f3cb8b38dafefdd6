#!/bin/sh
# fuzz_fetch_test.sh SOURCE_DIR BUILD_DIR: scripts/fuzz.sh unpacks the libjpeg-turbo sources before it configures
# the fuzz build, so the fuzz target over them exists on a fresh clone. Runs the real script in a copy of the tree
# whose set-up, fetch and cmake only record what they were asked.
set -eu
src=$1
build=$(cd "$2" && pwd)
tmp="$build/tests/smoke/fuzz-fetch"
rm -rf "$tmp"
mkdir -p "$tmp/tree/scripts" "$tmp/bin"
cp "$src/scripts/fuzz.sh" "$tmp/tree/scripts/fuzz.sh"
printf '#!/bin/sh\nexit 0\n' > "$tmp/tree/scripts/setup.sh"
cat > "$tmp/tree/scripts/fetch-sources.sh" <<'SCRIPT'
#!/bin/sh
cd "$(dirname "$0")/.."
mkdir -p third_party/libjpeg-turbo
: > third_party/libjpeg-turbo/CMakeLists.txt
SCRIPT
# Configuring records whether the sources were there; building leaves a fuzzer that finds nothing.
cat > "$tmp/bin/cmake" <<SCRIPT
#!/bin/sh
case "\$1" in
  -S) if [ -f "$tmp/tree/third_party/libjpeg-turbo/CMakeLists.txt" ]; then echo there; else echo missing; fi \
        > "$tmp/configured" ;;
  --build) printf '#!/bin/sh\nexit 0\n' > "$tmp/build/fuzz/\$4"; chmod +x "$tmp/build/fuzz/\$4" ;;
esac
SCRIPT
chmod +x "$tmp/tree/scripts/setup.sh" "$tmp/tree/scripts/fetch-sources.sh" "$tmp/bin/cmake"
mkdir -p "$tmp/build/fuzz"
PATH="$tmp/bin:$PATH" KASOMAT_BUILD="$tmp/build" sh "$tmp/tree/scripts/fuzz.sh" fuzz_jpeg_turbo 1 \
  || { echo "fuzz_fetch_test: fuzz.sh failed" >&2; exit 1; }
[ "$(cat "$tmp/configured")" = there ] \
  || { echo "fuzz_fetch_test: fuzz.sh configured before the libjpeg-turbo sources were there" >&2; exit 1; }
rm -rf "$tmp"
echo "fuzz_fetch_test: ok"
