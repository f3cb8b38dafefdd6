#!/bin/sh
# Draws the alarm clock icons with ImageMagick: alarm-0.ico .. alarm-2.ico (16 pixels: the clock upright and
# tilted left and right, the tray's ringing animation) and alarm-32.ico (32 pixels, the alarm window's picture).
# Then prints them as form-data hex: the tray icon's Icon and Icons, and the picture's Picture.Data.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
draw() { # size angle out
  s=$1; k=$(echo "$s / 32" | bc -l)
  p() { printf '%.1f' "$(echo "$1 * $k" | bc -l)"; }
  /usr/bin/convert -size 32x32 xc:none \
    -fill '#c0392b' -stroke '#6e1f17' -strokewidth 1 \
    -draw "circle 8,7 8,2" -draw "circle 24,7 24,2" \
    -stroke '#6e1f17' -strokewidth 2 -draw "line 9,27 6,31" -draw "line 23,27 26,31" \
    -fill '#fdfdf5' -stroke '#b03020' -strokewidth 3 -draw "circle 16,17 16,5" \
    -stroke '#202020' -strokewidth 2 -draw "line 16,17 16,9" -draw "line 16,17 22,17" \
    -rotate "$2" -gravity center -extent 32x32 -resize ${s}x${s} "$3"
}
draw 16 0 "$tmp/a0.png"
draw 16 -18 "$tmp/a1.png"
draw 16 18 "$tmp/a2.png"
draw 32 0 "$tmp/a32.png"
for i in 0 1 2; do /usr/bin/convert "$tmp/a$i.png" "alarm-$i.ico"; done
/usr/bin/convert "$tmp/a32.png" alarm-32.ico
rm -rf "$tmp"
python3 - <<'PY'
import struct
def hexlines(b, indent):
    h = b.hex().upper()
    return "\n".join(indent + h[i:i + 64] for i in range(0, len(h), 64))
ico = [open("alarm-%d.ico" % i, "rb").read() for i in range(3)]
print("  Icon.Data = {\n" + hexlines(ico[0], "    ") + "}")
lst = struct.pack("<i", 3) + b"".join(struct.pack("<i", len(x)) + x for x in ico)
print("  Icons.Icons = {\n" + hexlines(lst, "    ") + "}")
pic = open("alarm-32.ico", "rb").read()
print("  Picture.Data = {\n" + hexlines(bytes([5]) + b"TIcon" + pic, "    ") + "}")
PY
