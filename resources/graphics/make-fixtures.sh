#!/bin/sh
# Makes the picture fixtures of the graphics tests (run from anywhere; writes beside this script).
# Every picture is drawn here from plain colours: quadrants red, lime, blue and white.
set -eu
cd "$(dirname "$0")"
IM=/usr/bin/convert
out=fixtures
mkdir -p "$out"

# A 16x8 picture, one colour per quadrant: top-left red, top-right lime, bottom-left blue, bottom-right white.
quad() {
  $IM -size 8x4 xc:'#ff0000' -size 8x4 xc:'#00ff00' +append \
      \( -size 8x4 xc:'#0000ff' -size 8x4 xc:'#ffffff' +append \) -append "$@"
}

quad -quality 95 -sampling-factor 1x1 "$out/quad.jpg"
quad -type truecolor BMP3:"$out/quad24.bmp"
# 8 bits: a 20x2 grey ramp from black (left) to white (right); 20 greys need more than 4 bits.
# The ramp and the quadrants once more in run-length form (ImageMagick writes 8-bit runs).
$IM -size 2x20 gradient:white-black -rotate 90 -type palette -compress none BMP3:"$out/ramp8.bmp"
$IM -size 2x20 gradient:white-black -rotate 90 -type palette -compress RLE BMP3:"$out/ramp8-rle.bmp"
quad -type palette -colors 4 -depth 4 -compress RLE BMP3:"$out/quad-rle8.bmp"
quad -type palette -colors 4 -depth 4 -compress none BMP3:"$out/quad4.bmp"
$IM -size 8x4 xc:black -size 8x4 xc:white +append -type bilevel BMP3:"$out/halves1.bmp"

# An icon with two sizes: 16x16 red and 32x32 blue.
$IM -size 16x16 xc:'#ff0000' "$out/.i16.png"
$IM -size 32x32 xc:'#0000ff' "$out/.i32.png"
$IM "$out/.i16.png" "$out/.i32.png" "$out/two-sizes.ico"
rm -f "$out/.i16.png" "$out/.i32.png"

# Damaged files: a BMP cut short, an icon whose directory claims more entries than it holds,
# and text named .jpg.
head -c 60 "$out/quad24.bmp" > "$out/truncated.bmp"
{ printf '\000\000\001\000\012\000'; tail -c +7 "$out/two-sizes.ico" | head -c 40; } > "$out/lying-count.ico"
printf 'This is no picture at all.\n' > "$out/not-a-jpeg.jpg"
