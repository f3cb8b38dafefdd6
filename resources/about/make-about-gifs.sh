#!/bin/sh
# Draws the about box's pictures with ImageMagick: the program-name banner (a still GIF) and the information
# animation (a coin turning over a purse, 32 frames, looping). Run it again after changing a picture; the GIFs
# are kept in the tree.
set -eu
cd "$(dirname "$0")"
font=Liberation-Sans-Bold

convert -size 320x64 gradient:'#0b3d6b'-'#1f8a8a' \
    -font "$font" -pointsize 40 -fill '#00000060' -annotate +22+48 'Kasomat' \
    -fill white -annotate +20+46 'Kasomat' \
    -font Liberation-Sans -pointsize 13 -fill '#e8f4f4' -annotate +196+56 'domácí účetnictví' \
    -colors 64 banner.gif

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while [ $i -lt 32 ]; do
    # The coin's half-width follows |cos| of its turn; its face darkens when seen from the edge.
    rx=$(awk -v i=$i 'BEGIN { c = cos(i * 3.14159265 / 16); if (c < 0) c = -c; printf "%d", 2 + 30 * c }')
    shade=$(awk -v i=$i 'BEGIN { c = cos(i * 3.14159265 / 16); if (c < 0) c = -c; printf "%d", 150 + 100 * c }')
    y=$(awk -v i=$i 'BEGIN { printf "%d", 40 - 10 * sin(i * 3.14159265 / 16) }')
    convert -size 96x96 xc:white \
        -fill '#8b5a2b' -draw 'roundrectangle 14,62 82,92 8,8' \
        -fill '#a0522d' -draw 'rectangle 14,62 82,70' \
        -fill "rgb($shade,$shade,0)" -stroke '#806000' -draw "ellipse 48,$y $rx,30 0,360" \
        -stroke none -fill '#806000' -font "$font" -pointsize 22 \
        -draw "text $((48 - rx * 2 / 3)),$((y + 8)) '$( [ "$rx" -gt 14 ] && echo Kč || echo '' )'" \
        "$tmp/f$(printf %02d $i).png"
    i=$((i + 1))
done
convert -delay 8 -loop 0 "$tmp"/f*.png -colors 32 info.gif
