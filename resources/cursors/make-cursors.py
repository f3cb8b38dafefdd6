#!/usr/bin/env python3
# Draws the LX controls' two cursors as 32 x 32 monochrome .cur files: the pointing hand (LX_HANDCUR)
# and the grabbing hand (LX_DRAGCUR). 'B' black, 'W' white, '.' transparent.
import os
import struct

HAND = (5, 0), """
.....BB.........
....BWWB........
....BWWB........
....BWWB........
....BWWB........
....BWWBBB......
....BWWBWWBBB...
....BWWBWWBWWBB.
.BB.BWWBWWBWWBWB
BWWBBWWWWWWWWBWB
BWWWBWWWWWWWWWWB
.BWWBWWWWWWWWWWB
..BWWWWWWWWWWWWB
..BWWWWWWWWWWWWB
...BWWWWWWWWWWB.
...BWWWWWWWWWWB.
....BWWWWWWWWB..
....BWWWWWWWWB..
....BBBBBBBBBB..
"""

DRAG = (8, 8), """
................
................
................
....BB.BB.BB....
...BWWBWWBWWBB..
...BWWBWWBWWBWB.
.BBBWWWWWWWWBWB.
BWWBWWWWWWWWWWB.
BWWWWWWWWWWWWWB.
.BWWWWWWWWWWWWB.
..BWWWWWWWWWWWB.
..BWWWWWWWWWWB..
...BWWWWWWWWWB..
...BWWWWWWWWB...
....BWWWWWWWB...
....BBBBBBBBB...
"""


def cursor(hotspot, art):
    rows = [r for r in art.strip("\n").split("\n")]
    size = 32
    xor_rows, and_rows = [], []
    for y in range(size):
        line = rows[y] if y < len(rows) else ""
        xor_bits = and_bits = 0
        for x in range(size):
            c = line[x] if x < len(line) else "."
            bit = 1 << (31 - x)
            if c == ".":
                and_bits |= bit
            elif c == "W":
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    # Bitmaps are stored bottom-up.
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image += struct.pack("<II", 0x000000, 0xFFFFFF)
    image += b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return header + entry + image


here = os.path.dirname(os.path.abspath(__file__))
for name, (hotspot, art) in (("lx_hand.cur", HAND), ("lx_drag.cur", DRAG)):
    with open(os.path.join(here, name), "wb") as f:
        f.write(cursor(hotspot, art))
