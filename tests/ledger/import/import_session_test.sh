#!/bin/sh
# import_session_test.sh SOURCE_DIR BUILD_DIR CHECK_EXE: the real program in a fresh working folder under Xvfb with
# openbox, driven by real keys: Ctrl+I, the statement's name typed into the Open dialog and Enter, Enter in the
# preview, Enter on the message; the rows are checked in the ledger; then "Vrátit poslední import" chosen from
# the menu "Databáze" by keys, the question answered "Ano" and the rows checked gone. Screenshots of the preview
# and of both messages land in BUILD_DIR/screenshots/.
set -eu
src=$(cd "$1" && pwd); build=$(cd "$2" && pwd); check=$(realpath "$3")
for tool in openbox xdotool xprop import; do
  command -v $tool >/dev/null || { echo "import_session_test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
export KASOMAT_WINEPREFIX="$build/wineprefix-x11" WINEPREFIX="$build/wineprefix-x11"
"$src/scripts/wine-prefix.sh" init "$WINEPREFIX" x11
work=$(mktemp -d /tmp/kasomat-import-session.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/wine-run.sh" "$build/install/kasomat-install.exe" "Z:$(printf '%s' "$work" | tr / '\\')" >/dev/null
# The installer's Wine session, which has no display, must be over before the program starts on Xvfb's.
wineserver -w
# The statement's dates fall into this year's March, so the rows go to "Brezen.db".
LC_ALL=C sed "s/YY/$(date +%y)/g" "$src/tests/ledger/import/session/vypis.gpc.in" > "$work/vypis.gpc"
mkdir -p "$build/screenshots"
export build check work src
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  set -u
  openbox >/dev/null 2>&1 &
  wm=$!
  i=0; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i+1)); [ $i -lt 100 ] || { echo "import_session_test: openbox did not start" >&2; exit 1; }; sleep 0.1
  done
  fail() { echo "import_session_test: $1" >&2; import -window root "$build/screenshots/import-session-failed.png" || true
           echo "import_session_test: the program said:" >&2; cat "$work/program.log" >&2 || true
           kill $pid 2>/dev/null; kill $wm; WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null; exit 1; }
  # The newest visible window titled exactly $1, waited for up to 30 s.
  window() {
    n=0; while [ $n -lt 300 ]; do
      w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)
      [ -n "$w" ] && [ "$w" != "${2:-}" ] && { echo "$w"; return 0; }
      sleep 0.1; n=$((n+1))
    done
    return 1
  }
  gone() { n=0; while xdotool getwindowname "$1" >/dev/null 2>&1 && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done; }
  ready=$(mktemp -u /tmp/kasomat-ready.XXXXXX)
  cd "$work"
  KASOMAT_READY_FILE=$ready "$build/wine-run.sh" "$build/shell/Kasomat.exe" </dev/null >"$work/program.log" 2>&1 &
  pid=$!
  i=0; while [ ! -e "$ready" ] && [ $i -lt 900 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; i=$((i+1)); done
  rm -f "$ready"
  main=$(window "Kasomat 4.6") || fail "no main window"
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
  sleep 0.5
  xdotool key ctrl+i
  open=$(window "Import výpisu z banky") || fail "Ctrl+I opened no Open dialog"
  sleep 0.5
  xdotool type --delay 30 "Z:$(printf "%s" "$work" | tr / "\\\\")\\vypis.gpc"
  xdotool key Return
  preview=$(window "Import výpisu") || fail "no preview"
  sleep 1
  import -window root "$build/screenshots/import-session-preview.png"
  xdotool key Return
  gone "$preview"
  message=$(window "Import výpisu" "$preview") || fail "no message after the import"
  sleep 0.5
  import -window root "$build/screenshots/import-session-written.png"
  xdotool key Return
  gone "$message"
  rows=$("$build/wine-run.sh" "$check" "Data\\Brezen.db" 2>&1 | tr -d "\r")
  year=$(date +%Y)
  expected="5.3.$year|Kavárna Šťastná|-45.50|Výpis z banky
5.3.$year|Kavárna Šťastná|-45.50|Výpis z banky
10.3.$year|Mzda březen|30000.00|VS 202403, KS 0308, účet 987654321/0300"
  [ "$rows" = "$expected" ] || fail "the ledger holds
$rows
instead of
$expected"
  echo "import_session_test: the import wrote its three rows"
  # "Vrátit poslední import": the last item of the menu D&atabáze.
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  xdotool key alt+a
  sleep 0.5
  xdotool key Up Return
  question=$(window "Vrátit poslední import") || fail "no question before taking the import back"
  sleep 0.5
  xdotool key Return
  gone "$question"
  message=$(window "Vrátit poslední import" "$question") || fail "no message after taking the import back"
  sleep 0.5
  import -window root "$build/screenshots/import-session-undone.png"
  xdotool key Return
  gone "$message"
  rows=$("$build/wine-run.sh" "$check" "Data\\Brezen.db" 2>&1 | tr -d "\r")
  [ -z "$rows" ] || fail "after taking the import back the ledger still holds
$rows"
  echo "import_session_test: taking it back removed them"
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  xdotool key alt+x
  i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
  kill $pid 2>/dev/null || true
  kill $wm
  WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
'
