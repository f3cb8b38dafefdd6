#!/bin/sh
# print-queue.sh setup|cleanup BUILD_DIR PREFIX
# The printer of a test run. setup starts the CUPS scheduler when it is not running, adds a CUPS-PDF queue
# of this build tree that writes its PDF files into BUILD_DIR/print-out/pdf, and makes the queue the default
# printer of the Wine prefix PREFIX. It writes BUILD_DIR/print-out/STATUS, which the printing tests read:
# "ready QUEUE", or "unavailable: REASON" (they are then skipped with that reason; nothing else fails).
# cleanup removes the printed files and the queue. Every wait is bounded, so a scheduler that does not come
# up cannot hang the run.
set -u
cmd=$1
build=$(realpath -m "$2")
export WINEPREFIX="$(realpath -m "$3")" WINEARCH=win32 WINEDEBUG=-all LC_ALL=cs_CZ.UTF-8
out="$build/print-out"
status="$out/STATUS"
# One queue per build tree, so runs of several trees do not share (or clean up) each other's files.
queue="Kasomat-PDF-$(printf '%s' "$build" | cksum | cut -d' ' -f1)"
conf="/etc/cups/cups-pdf-$queue.conf"

SUDO=
[ "$(id -u)" = 0 ] || SUDO="sudo -n"

unavailable() {
  echo "unavailable: $*" > "$status"
  echo "print-queue.sh: printing tests will be skipped: $*" >&2
  exit 0
}

scheduler_up() { timeout 10 lpstat -r 2>/dev/null | grep -q 'is running'; }

case $cmd in
  setup)
    mkdir -p "$out/pdf"
    # The prefix is made as the tests make it, before Wine is asked anything in it.
    "$(dirname "$0")/wine-prefix.sh" init "$WINEPREFIX" || unavailable "the Wine prefix $WINEPREFIX could not be made"
    rm -f "$out/pdf/"*.pdf
    command -v cupsd >/dev/null && command -v lpadmin >/dev/null ||
      unavailable "CUPS is not installed (scripts/setup.sh installs cups and printer-driver-cups-pdf)"
    [ -x /usr/lib/cups/backend/cups-pdf ] || unavailable "printer-driver-cups-pdf is not installed"
    command -v pdftotext >/dev/null || unavailable "poppler-utils is not installed"
    if ! scheduler_up; then
      # cupsd goes into the background once it listens; a scheduler that does not is given up on.
      $SUDO timeout 30 cupsd >/dev/null 2>&1 || true
      n=0
      until scheduler_up; do
        n=$((n + 1))
        [ $n -lt 20 ] || unavailable "the CUPS scheduler (cupsd) did not start; start it or run the tests as root"
        sleep 0.5
      done
    fi
    # The queue's own CUPS-PDF settings: where its files go, named after the job's title.
    printf 'Out %s\nAnonDirName %s\nLabel 0\nTitlePref 1\n' "$out/pdf" "$out/pdf" |
      $SUDO tee "$conf" >/dev/null 2>&1 || unavailable "cannot write $conf (root is needed to add a print queue)"
    $SUDO timeout 30 lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
      -o PageSize=A4 >/dev/null 2>&1 || unavailable "lpadmin could not add the queue $queue"
    # Wine lists the CUPS queues itself; the prefix's default printer is ours.
    timeout 60 wine reg add 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows' /v Device \
      /d "$queue,winspool,CUPS:$queue" /f >/dev/null 2>&1 ||
      unavailable "cannot make $queue the default printer of $WINEPREFIX"
    echo "ready $queue" > "$status"
    ;;
  cleanup)
    rm -rf "$out/pdf"
    if scheduler_up; then
      timeout 30 cancel -a "$queue" >/dev/null 2>&1 || true
      $SUDO timeout 30 lpadmin -x "$queue" >/dev/null 2>&1 || true
    fi
    $SUDO rm -f "$conf" 2>/dev/null || true
    if [ -f "$WINEPREFIX/.prefix-ready" ]; then
      timeout 60 wine reg delete 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows' /v Device /f \
        >/dev/null 2>&1 || true
    fi
    rm -f "$status"
    ;;
  *) echo "usage: print-queue.sh setup|cleanup BUILD_DIR PREFIX" >&2; exit 2 ;;
esac
