#!/bin/sh
# Unpacks Debian's libjpeg-turbo source package into third_party/ once (the Windows build compiles it).
set -eu
cd "$(dirname "$0")/.."
[ -f third_party/libjpeg-turbo/CMakeLists.txt ] && exit 0
mkdir -p third_party
tmp=$(mktemp -d third_party/.apt-source.XXXXXX)
(cd "$tmp" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1) || { rm -rf "$tmp"; echo "apt-get source libjpeg-turbo failed" >&2; exit 1; }
# A folder left without the sources (a build configured before they came) would take them one level down.
rm -rf third_party/libjpeg-turbo
mv "$tmp"/libjpeg-turbo-*/ third_party/libjpeg-turbo
rm -rf "$tmp"
