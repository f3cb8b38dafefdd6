#!/bin/sh
# Unpacks Debian's source packages that the Windows build compiles (libjpeg-turbo, expat) into third_party/,
# each once.
set -eu
cd "$(dirname "$0")/.."

# fetch PACKAGE FOLDER MARKER: the package's unpacked tree becomes third_party/FOLDER unless MARKER is there.
fetch() {
  pkg=$1
  dir=third_party/$2
  [ -f "$dir/$3" ] && return 0
  mkdir -p third_party
  tmp=$(mktemp -d third_party/.apt-source.XXXXXX)
  # The newest version first; a mirror that lacks it (a security update not yet mirrored) may still hold
  # an older one that the package lists name.
  ok=0
  for version in "" $(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV); do
    spec=$pkg
    [ -z "$version" ] || spec="$pkg=$version"
    rm -rf "${tmp:?}"/*
    if (cd "$tmp" && apt-get source -qq "$spec" >/dev/null 2>&1); then
      ok=1
      break
    fi
  done
  if [ $ok = 0 ]; then
    rm -rf "$tmp"
    echo "apt-get source $pkg failed" >&2
    exit 1
  fi
  # A folder left without the sources (a build configured before they came) would take them one level down.
  rm -rf "$dir"
  mv "$tmp"/"$pkg"-*/ "$dir"
  rm -rf "$tmp"
}

fetch libjpeg-turbo libjpeg-turbo CMakeLists.txt
fetch expat expat expat/CMakeLists.txt
