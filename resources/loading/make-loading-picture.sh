#!/bin/sh
# Draws the loading window's picture with ImageMagick: a band from navy to teal, a small bar chart and a stack of
# coins at the right; the window's labels write the program's name and version over its left part. Run it again
# after changing the picture; the bitmap is kept in the tree.
set -eu
cd "$(dirname "$0")"
convert -size 264x96 -define gradient:direction=east gradient:'#0b3d6b-#1f8a8a' \
    -fill '#0e4f7a' -draw 'rectangle 150,64 264,66' \
    -fill '#9fd3e0' -stroke '#0b3d6b' -draw 'rectangle 156,46 166,64' -draw 'rectangle 170,34 180,64' \
    -draw 'rectangle 184,22 194,64' \
    -stroke '#7a5a10' -fill '#e8c45a' \
    -draw 'ellipse 232,74 20,7 0,360' -draw 'ellipse 232,66 20,7 0,360' -draw 'ellipse 232,58 20,7 0,360' \
    -draw 'ellipse 232,50 20,7 0,360' -draw 'ellipse 232,42 20,7 0,360' \
    -fill '#f4dc8a' -draw 'ellipse 232,42 12,3 0,360' \
    -type TrueColor BMP3:loading.bmp
