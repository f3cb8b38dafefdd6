#!/usr/bin/env python3
"""Draws the dial button's glyph strip (two 16 x 16 images side by side: normal and disabled) as dial.bmp.
The bottom-left pixel's colour (magenta) is transparent."""
import os
import struct

# '.' background, '#' handset and body, 'k' keys.
PHONE = ["................",
         "..############..",
         ".##############.",
         ".###..####..###.",
         ".###..####..###.",
         "......####......",
         "....########....",
         "...##########...",
         "..############..",
         "..##kk#kk#kk##..",
         "..############..",
         "..##kk#kk#kk##..",
         "..############..",
         "..############..",
         "................",
         "................"]

NORMAL = {'.': (255, 0, 255), '#': (0, 96, 0), 'k': (255, 255, 255)}
DISABLED = {'.': (255, 0, 255), '#': (128, 128, 128), 'k': (192, 192, 192)}


def main():
    width, height = 32, 16
    rows = []
    for y in range(height):
        pixels = [NORMAL[c] for c in PHONE[y]] + [DISABLED[c] for c in PHONE[y]]
        row = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in pixels)
        rows.append(row + b'\0' * ((4 - len(row) % 4) % 4))
    data = b''.join(reversed(rows))   # bottom-up
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'dial.bmp')
    with open(out, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + header + data)


if __name__ == '__main__':
    main()
