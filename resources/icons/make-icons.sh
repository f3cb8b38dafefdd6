#!/bin/sh
# Draws the program icon (kasomat.ico: 16, 32 and 48 pixels) with ImageMagick: a ledger page with a coin.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
for s in 48 32 16; do
  k=$(echo "$s / 48" | bc -l)
  p() { printf '%.1f' "$(echo "$1 * $k" | bc -l)"; }
  /usr/bin/convert -size ${s}x${s} xc:none \
    -fill '#f4f1e6' -stroke '#5a5a5a' -strokewidth 1 \
    -draw "roundrectangle $(p 4),$(p 3) $(p 36),$(p 44) $(p 3),$(p 3)" \
    -stroke '#3c6fb4' -strokewidth "$(p 1.5)" \
    -draw "line $(p 9),$(p 12) $(p 31),$(p 12)" \
    -draw "line $(p 9),$(p 19) $(p 31),$(p 19)" \
    -draw "line $(p 9),$(p 26) $(p 25),$(p 26)" \
    -fill '#e2b53a' -stroke '#8a6412' -strokewidth "$(p 1.5)" \
    -draw "circle $(p 33),$(p 34) $(p 33),$(p 21)" \
    -fill none -stroke '#8a6412' -strokewidth "$(p 1.2)" \
    -draw "circle $(p 33),$(p 34) $(p 33),$(p 26)" \
    "$tmp/icon-$s.png"
done
/usr/bin/convert "$tmp/icon-16.png" "$tmp/icon-32.png" "$tmp/icon-48.png" kasomat.ico
rm -rf "$tmp"
