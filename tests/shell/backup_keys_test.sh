#!/bin/sh
# backup_keys_test.sh SOURCE_DIR BUILD_DIR: the program itself under Xvfb, driven by keys as a user drives it, once
# with openbox and once without a window manager (a Wine virtual desktop): Alt+N, Right, A opens the backup, Alt+S picks
# "Do složky", the system's folder dialog takes a typed path, Enter makes the backup, Esc closes; a table is then
# deleted by hand, Alt+N, Right, T opens the restore, which lists the set, and Enter restores it. The set must be there and
# pass for whole, and the deleted table must be back, byte for byte. Screenshots land in BUILD/screenshots.
set -eu
src=$1; build=$(cd "$2" && pwd)
for tool in openbox xdotool xprop import; do
  command -v $tool >/dev/null || { echo "backup_keys_test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
shots="$build/screenshots"; mkdir -p "$shots"
export src build shots
fails=0
for wm in openbox none; do
  export wm KASOMAT_WINEPREFIX="$build/wineprefix-backup-keys-$wm"
  root=$(mktemp -d /tmp/kasomat-keys.XXXXXX)
  export root
  rc=0
  xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    set -u
    log() { echo "backup_keys_test ($wm): $*" >&2; }
    if [ "$wm" = openbox ]; then
      openbox >/dev/null 2>&1 &
      i=0; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        i=$((i+1)); [ $i -lt 100 ] || { log "openbox did not start"; exit 1; }; sleep 0.1
      done
    fi
    work="$root/prace"; zalohy="$root/zalohy"; mkdir -p "$zalohy"
    winpath() { printf "Z:%s" "$1" | tr / "\\\\"; }
    "$src/scripts/wine-prefix.sh" init "$KASOMAT_WINEPREFIX" x11 >/dev/null
    WINEPREFIX=$KASOMAT_WINEPREFIX "$build/wine-run.sh" "$build/install/kasomat-install.exe" "$(winpath "$work")" \
      >/dev/null 2>&1 || { log "no working folder"; exit 1; }
    WINEPREFIX=$KASOMAT_WINEPREFIX timeout 30 wineserver -w || true
    ready=$root/ready
    KASOMAT_READY_FILE=$ready "$src/scripts/start-program.sh" "$build" "$work" </dev/null >/dev/null 2>&1 &
    pid=$!
    i=0; while [ ! -e "$ready" ] && [ $i -lt 900 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; i=$((i+1)); done
    [ -e "$ready" ] || { log "the program did not start"; import -window root "$shots/backup-keys-$wm-start.png"; exit 1; }
    sleep 1
    # Waits until a window titled $1 is shown; its id in $win.
    wait_window() {
      win=; i=0
      while [ -z "$win" ] && [ $i -lt 150 ]; do
        win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1); sleep 0.2; i=$((i+1))
      done
      [ -n "$win" ] || { log "no window \"$1\""; import -window root "$shots/backup-keys-$wm-missing.png"; exit 1; }
      sleep 0.5
    }
    main=$(xdotool search --onlyvisible --name "^Kasomat 4.6" | head -n 1)
    [ -n "$main" ] || { log "no main window"; exit 1; }
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus "$main" 2>/dev/null || true
    sleep 0.5
    # Alt+N opens "Nástroje" (its N comes first), Right the next menu, "Zálohování".
    xdotool key alt+n; sleep 0.5; xdotool key Right; sleep 0.5; xdotool key a
    wait_window "^Zálohování dat ze všech databází"
    xdotool key alt+s
    wait_window "Vyberte složku pro zálohy"
    xdotool type --delay 40 "$(winpath "$zalohy")"; sleep 0.3; xdotool key Return
    sleep 1.5
    import -window root "$shots/backup-keys-$wm-target.png"
    xdotool key Return
    i=0; set=
    while [ -z "$set" ] && [ $i -lt 150 ]; do
      set=$(ls -d "$zalohy"/Kasomat-záloha\ 2* 2>/dev/null | grep -v "\.~" | head -n 1 || true); sleep 0.2; i=$((i+1))
    done
    [ -n "$set" ] || { log "no backup set was made"; import -window root "$shots/backup-keys-$wm-nobackup.png"; exit 1; }
    sleep 1.5
    import -window root "$shots/backup-keys-$wm-backup.png"
    [ -f "$set/Kasomat-záloha.txt" ] || { log "the set has no list"; exit 1; }
    cmp -s "$set/Data/Prosinec.db" "$work/Data/Prosinec.db" || { log "the set holds another Prosinec.db"; exit 1; }
    xdotool key Escape
    sleep 1
    rm "$work/Data/Prosinec.db"
    xdotool key alt+n; sleep 0.5; xdotool key Right; sleep 0.5; xdotool key t
    wait_window "^Otevření zálohy"
    sleep 0.5
    import -window root "$shots/backup-keys-$wm-restore-list.png"
    xdotool key Return
    i=0; while { [ ! -f "$work/Data/Prosinec.db" ] || [ -e "$work/~Obnova" ]; } && [ $i -lt 150 ]; do
      sleep 0.2; i=$((i+1))
    done
    sleep 1.5
    import -window root "$shots/backup-keys-$wm-restored.png"
    cmp -s "$set/Data/Prosinec.db" "$work/Data/Prosinec.db" || { log "the restore did not bring Prosinec.db back"; exit 1; }
    [ ! -e "$work/~Puvodni" ] || { log "~Puvodni is left"; exit 1; }
    xdotool key Escape; sleep 1
    xdotool key alt+x
    i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 100 ]; do sleep 0.2; i=$((i+1)); done
    kill -0 $pid 2>/dev/null && { log "the program did not end on Alt+X"; kill $pid; exit 1; }
    log "backed up and restored by keys"
    exit 0
  ' || rc=1
  WINEPREFIX="$KASOMAT_WINEPREFIX" wineserver -k 2>/dev/null || true
  rm -rf "$root"
  [ $rc = 0 ] || fails=1
done
exit $fails
