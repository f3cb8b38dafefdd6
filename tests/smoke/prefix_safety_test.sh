#!/bin/sh
# prefix_safety_test.sh SOURCE_DIR BUILD_DIR: the set-up scripts never touch a Wine prefix or folder that is not
# theirs, whatever WINEPREFIX says, and refuse a working folder code page 1250 cannot spell.
set -eu
src=$1
build=$(cd "$2" && pwd)
tmp="$build/tests/smoke/prefix-safety"
rm -rf "$tmp"
mkdir -p "$tmp/mine"
echo "a user's own file" > "$tmp/mine/sentinel.txt"
mkdir -p "$tmp/mine/drive_c"
snapshot() { (cd "$tmp/mine" && find . -exec ls -ld --time-style=+%s.%N {} + | sort && cat sentinel.txt); }
before=$(snapshot)
fail() { echo "prefix_safety_test: $*" >&2; exit 1; }
untouched() { [ "$(snapshot)" = "$before" ] || fail "$1 changed $tmp/mine"; }

# A folder with someone's files never becomes a prefix.
if "$src/scripts/wine-prefix.sh" init "$tmp/mine" null 2>"$tmp/err"; then
  fail "wine-prefix.sh init took a folder that is not empty"
fi
grep -q "left untouched" "$tmp/err" || fail "no clear message: $(cat "$tmp/err")"
untouched "wine-prefix.sh init"

# An inherited WINEPREFIX is not used by the build's runner, the launch script or ./run.
WINEPREFIX="$tmp/mine" "$build/wine-run.sh" "$build/tests/smoke/closewin.exe" "no such window" 0 || true
untouched "wine-run.sh"
mkdir -p "$tmp/work"
WINEPREFIX="$tmp/mine" KASOMAT_WINEPREFIX="$build/wineprefix-desktop" \
  "$src/scripts/start-program.sh" "$build" "$tmp/work" "$build/tests/smoke/closewin.exe" "no such window" 0 || true
untouched "start-program.sh"

# A working folder whose path code page 1250 cannot hold is refused before anything is built or started.
if WINEPREFIX="$tmp/mine" "$src/run" "$tmp/Ωmega" 2>"$tmp/err"; then
  fail "./run accepted a folder code page 1250 cannot spell"
fi
grep -q "kódová stránka 1250" "$tmp/err" || fail "no clear message: $(cat "$tmp/err")"
[ ! -e "$tmp/Ωmega" ] || fail "./run made the folder it refused"
untouched "./run"
rm -rf "$tmp"
echo "prefix_safety_test: ok"
