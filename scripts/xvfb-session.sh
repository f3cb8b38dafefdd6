#!/bin/sh
# xvfb-session.sh BUILD_DIR [--shot OUT.png] [--close TITLE] [--whole] [--via-run] [--workdir DIR] EXE [ARGS...]
# Runs a Windows program of the build tree under Xvfb with Wine's X11 driver, waits for its first
# paint in a Wine virtual desktop (it creates the file named in KASOMAT_READY_FILE), takes a screenshot with ImageMagick,
# then closes the window titled TITLE as a user would and expects the program to exit with 0.
# --whole: the window TITLE must lie whole on the screen. --via-run: started the way ./run starts the program
# (scripts/start-program.sh: no window manager here, so a Wine virtual desktop of the screen's size).
set -eu
build=$(cd "$1" && pwd); shift
shot= ; close= ; workdir= ; whole= ; viarun=
while [ $# -gt 0 ]; do
  case $1 in
    --shot) shot=$(realpath -m "$2"); shift 2 ;;
    --close) close=$2; shift 2 ;;
    --workdir) workdir=$(realpath -m "$2"); shift 2 ;;
    --whole) whole=whole; shift ;;
    --via-run) viarun=1; shift ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: xvfb-session.sh BUILD [--shot PNG] [--close TITLE] [--whole] [--via-run] [--workdir DIR] EXE [ARGS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# A prefix of the build tree with a Wine virtual desktop; WINEPREFIX is set for this script's own wineserver calls.
export KASOMAT_WINEPREFIX="$build/wineprefix-desktop" WINEPREFIX="$build/wineprefix-desktop"
"$here/wine-prefix.sh" init "$WINEPREFIX" desktop
[ -n "$workdir" ] || workdir=$(mktemp -d)
mkdir -p "$workdir"
[ -z "$shot" ] || mkdir -p "$(dirname "$shot")"
ready=$(mktemp -u /tmp/kasomat-ready.XXXXXX)
export build shot close workdir ready here whole viarun KASOMAT_READY_FILE="$ready"
rc=0
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  # Started the way ./run does it, Wine boots with the program: the desktop follows start-program.sh.
  [ -n "$viarun" ] || "$here/wine-prefix.sh" start "$WINEPREFIX" desktop
  cd "$workdir"
  if [ -n "$viarun" ]; then
    "$here/start-program.sh" "$build" "$workdir" "$@" </dev/null &
  else
    "$build/wine-run.sh" "$@" </dev/null &
  fi
  pid=$!
  rc=0
  i=0; while [ ! -e "$ready" ] && [ $i -lt 600 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; i=$((i+1)); done
  if [ ! -e "$ready" ]; then
    # What the screen shows then tells where the program stands.
    stuck=${shot:-$(mktemp -u /tmp/kasomat-shot.XXXXXX).png}; stuck=${stuck%.png}-no-paint.png
    if import -window root "$stuck" 2>/dev/null; then
      echo "xvfb-session: no first paint (the screen then: $stuck)" >&2
    else
      echo "xvfb-session: no first paint" >&2
    fi
    rc=1
  fi
  if [ $rc = 0 ] && [ -n "$shot" ]; then
    sleep 0.5                         # let the paint reach the X server
    import -window root "$shot" || rc=1
  fi
  if [ $rc = 0 ] && [ -n "$close" ]; then
    "$build/wine-run.sh" "$build/tests/smoke/closewin.exe" "$close" 30 $whole </dev/null || {
      echo "xvfb-session: no window \"$close\" (or not whole on the screen)" >&2; rc=1; }
    i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done
    if kill -0 $pid 2>/dev/null; then
      echo "xvfb-session: the program did not exit after its window closed" >&2; rc=1
    else
      wait $pid || { echo "xvfb-session: the program exited with $?" >&2; rc=1; }
    fi
  fi
  "$here/wine-prefix.sh" stop "$WINEPREFIX"
  wait 2>/dev/null || true
  rm -f "$ready"
  exit $rc' xvfb-session "$@" || rc=$?
if [ $rc = 0 ] && [ -n "$shot" ]; then
  colours=$(convert "$shot" -format %k info:)
  if [ "$colours" -lt 2 ]; then
    echo "xvfb-session: the screenshot $shot is blank" >&2; exit 1
  fi
  if [ -n "$whole" ]; then
    # The status bar lies along the screen's bottom edge; a cut-off window leaves the bare (black) X root there.
    corner=$(convert "$shot" -gravity SouthWest -crop 1x1+2+2 +repage -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)
    if [ "$corner" = "0,0,0" ]; then
      echo "xvfb-session: the bottom of the screen is empty in $shot: the window is cut off" >&2; exit 1
    fi
  fi
  echo "screenshot: $shot ($colours colours)"
fi
exit $rc
