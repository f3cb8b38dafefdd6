#!/usr/bin/env python3
"""Draws the 20 x 20 magnifier shown beside a "Hledat" button and prints it as a form's Picture.Data block.

The background is magenta, the transparent colour of a transparent picture (its bottom-left pixel)."""
import math
import struct

SIZE = 20
MAGENTA = (255, 0, 255)


def pixel(x, y):
    # Lens: a ring centred at (8, 8), a light glass inside; handle: a thick diagonal towards the bottom right.
    cx, cy = 8.0, 8.0
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    if d <= 4.6:
        return (235, 245, 255) if (x + y) > 13 else (200, 225, 250)
    if d <= 6.6:
        return (40, 40, 60) if d > 5.6 else (110, 110, 130)
    along = (x + 0.5 + y + 0.5) / 2
    across = abs((x + 0.5) - (y + 0.5))
    if along > 12.5 and along < 18.5 and across <= 2.2:
        return (120, 70, 20) if across > 1.0 else (170, 110, 40)
    return MAGENTA


def bmp():
    row = SIZE * 3
    pad = (4 - row % 4) % 4
    data = bytearray()
    for y in range(SIZE - 1, -1, -1):
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r))
        data += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def main():
    picture = bytes([7]) + b"TBitmap" + struct.pack("<I", len(bmp())) + bmp()
    text = picture.hex().upper()
    print("    Picture.Data = {")
    for i in range(0, len(text), 64):
        print("      " + text[i:i + 64] + ("}" if i + 64 >= len(text) else ""))


if __name__ == "__main__":
    main()
