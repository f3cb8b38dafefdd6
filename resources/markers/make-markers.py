#!/usr/bin/env python3
"""Draws the ledger grid's seven row markers (8 x 13 pixels, 16 colours, white is transparent) as BMP files."""
import os
import struct

# '.' white, '#' black, 'g' dark green (the check mark).
PALETTE = {'.': 15, '#': 0, 'g': 2}
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
       (0, 255, 255), (255, 255, 255)]

CHECK = ["......g.",
         ".....gg.",
         "g...gg..",
         "gg.gg...",
         ".ggg....",
         "..g....."]
ARROW = ["..#.....",
         "..##....",
         "..###...",
         "..####..",
         "..###...",
         "..##....",
         "..#....."]
SMALL_ARROW = ["..#.....",
               "..##....",
               "..###...",
               "..##....",
               "..#....."]
IBEAM = [".##.##..",
         "...#....",
         "...#....",
         "...#....",
         "...#....",
         "...#....",
         "...#....",
         "...#....",
         ".##.##.."]
SMALL_IBEAM = [".##.##..",
               "...#....",
               "...#....",
               "...#....",
               "...#....",
               ".##.##.."]
STAR = ["...#....",
        ".#.#.#..",
        "..###...",
        "#######.",
        "..###...",
        ".#.#.#..",
        "...#...."]
SMALL_STAR = [".#.#.#..",
              "..###...",
              ".#####..",
              "..###...",
              ".#.#.#.."]


def image(*parts):
    """Parts are (top row, rows); everything else is white."""
    rows = ["........"] * 13
    for top, art in parts:
        for i, line in enumerate(art):
            rows[top + i] = line
    return rows


MARKERS = {
    "dbgarrowsi": image((3, ARROW)),
    "dbeditsi": image((2, IBEAM)),
    "dbinsertsi": image((3, STAR)),
    "dbchecked": image((4, CHECK)),
    "dbchearrow": image((0, CHECK), (7, SMALL_ARROW)),
    "dbcheedit": image((0, CHECK), (7, SMALL_IBEAM)),
    "dbcheinsert": image((0, CHECK), (7, SMALL_STAR)),
}


def bmp(rows):
    width, height = len(rows[0]), len(rows)
    stride = ((width * 4 + 31) // 32) * 4
    pixels = b""
    for line in reversed(rows):
        nibbles = [PALETTE[c] for c in line]
        data = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, width, 2))
        pixels += data + b"\0" * (stride - len(data))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in VGA)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    return header + info + palette + pixels


here = os.path.dirname(os.path.abspath(__file__))
for name, rows in MARKERS.items():
    assert len(rows) == 13 and all(len(r) == 8 for r in rows), name
    with open(os.path.join(here, name + ".bmp"), "wb") as f:
        f.write(bmp(rows))
