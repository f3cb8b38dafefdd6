#!/bin/sh
# Installs every Debian package the build, the tests and the run need. Idempotent: does nothing when all is present.
set -eu
export DEBIAN_FRONTEND=noninteractive

# libgif-dev, zlib1g-dev, libmhash-dev and librhash-dev are only peers of native benchmarks and tests.
# Printing: Wine reaches CUPS printers through libcups2:i386 (the user's own printers under ./run); the test
# run prints to a CUPS-PDF queue of its own (cups, printer-driver-cups-pdf) and reads the pages back with
# poppler-utils.
PACKAGES="cmake ninja-build g++ googletest libbenchmark-dev dpkg-dev
g++-mingw-w64-i686-posix wine wine32:i386 wine64
xvfb xauth x11-utils openbox xdotool imagemagick tidy nasm locales fonts-wine fonts-liberation clang-format
libjpeg62-turbo-dev libexpat1-dev libgif-dev pxlib-dev libssl-dev clang libclang-rt-14-dev
zlib1g-dev libmhash-dev librhash-dev
cups printer-driver-cups-pdf libcups2:i386 poppler-utils"

SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo

missing=
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
have_src=1
grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ || have_src=0
have_i386=1
dpkg --print-foreign-architectures | grep -qx i386 || have_i386=0

if [ -n "$missing" ] || [ $have_src = 0 ] || [ $have_i386 = 0 ]; then
  # i386 for wine32
  [ $have_i386 = 1 ] || $SUDO dpkg --add-architecture i386
  # deb-src entries for "apt-get source libjpeg-turbo", derived from the deb ones
  if [ $have_src = 0 ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
        $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
  fi
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $PACKAGES
fi

# cs_CZ.UTF-8: Wine's ANSI code page 1250 and UTF-8 Unix file names
if ! locale -a 2>/dev/null | grep -qx 'cs_CZ.utf8'; then
  $SUDO sed -i 's/^# *\(cs_CZ.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
