#!/bin/sh
# Draws the intro card's eight pictures with ImageMagick: one per tool, the program's name over a gradient
# band and the tool's name below. Run it again after changing a picture; the GIFs are kept in the tree.
set -eu
cd "$(dirname "$0")"
font=Liberation-Sans-Bold

card() { # file, title, band colours
    convert -size 300x170 xc:white \
        \( -size 300x56 gradient:"$3" \) -geometry +0+0 -composite \
        -font "$font" -pointsize 30 -fill white -annotate +16+40 'Kasomat' \
        -font Liberation-Sans -pointsize 12 -fill '#e8f4f4' -annotate +170+40 'domácí účetnictví' \
        -font "$font" -pointsize 22 -fill '#0b3d6b' -gravity center -annotate +0+26 "$2" \
        -gravity northwest -fill '#1f8a8a' -draw 'rectangle 16,150 284,152' \
        -colors 32 "$1.gif"
}
card Info 'O programu' '#0b3d6b-#1f8a8a'
card Cal 'Kalendář' '#6b0b3d-#8a1f5a'
card Adr 'Adresy' '#0b6b3d-#1f8a5a'
card Uziv 'Uživatelský InfoText' '#3d0b6b-#5a1f8a'
card Nast 'Vlastnosti' '#3d3d3d-#7a7a7a'
card Tel 'Telefonní seznam' '#0b3d6b-#1f5a8a'
card Spt 'Evidence spotřeby' '#6b3d0b-#8a5a1f'
card Kalk 'Kalkulačka' '#0b5a6b-#1f8a8a'
