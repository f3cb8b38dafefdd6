#!/bin/sh
# Draws Textura.bmp with ImageMagick: a 64 x 64 basket weave in warm beige that tiles without seams, the
# texture a fresh working folder comes with. Cells of 16 pixels alternate between lying and standing strips.
set -eu
cd "$(dirname "$0")"
strips=""
shade=""
for cx in 0 16 32 48; do
  for cy in 0 16 32 48; do
    for s in 0 1 2 3; do
      a=$((s * 4)); b=$((a + 2))
      if [ $(( (cx + cy) / 16 % 2 )) -eq 0 ]; then
        strips="$strips rectangle $cx,$((cy + a)) $((cx + 15)),$((cy + b))"
        shade="$shade line $cx,$((cy + b + 1)) $((cx + 15)),$((cy + b + 1))"
      else
        strips="$strips rectangle $((cx + a)),$cy $((cx + b)),$((cy + 15))"
        shade="$shade line $((cx + b + 1)),$cy $((cx + b + 1)),$((cy + 15))"
      fi
    done
  done
done
/usr/bin/convert -size 64x64 xc:'#b9a77f' \
  -fill '#e3d7b8' -stroke none -draw "$strips" \
  -stroke '#a08c62' -strokewidth 1 -fill none -draw "$shade" \
  -type TrueColor BMP3:Textura.bmp
