#!/usr/bin/env python3
"""Draws the ledger window's toolbar and menu pictures as ledger_glyphs.bmp: 16 x 16 cells side by side,
24 bits, magenta for the transparent part. The cell order is the order of CELLS below; the program names the
cells in the same order (ledger/ledger_window_glyphs.h), so a new cell goes at the end."""
import math
import os
import struct

SIZE = 16
COLOURS = {
    '.': (255, 0, 255),  # transparent
    'k': (0, 0, 0), 'w': (255, 255, 255), 's': (192, 192, 192), 'd': (128, 128, 128),
    'r': (220, 30, 30), 'R': (128, 0, 0), 'g': (40, 190, 40), 'G': (0, 100, 0),
    'b': (40, 110, 230), 'n': (0, 0, 128), 'c': (150, 220, 250), 'y': (250, 215, 40),
    'o': (230, 140, 20), 'm': (130, 80, 20), 't': (170, 210, 170), 'l': (255, 255, 204),
    'e': (70, 85, 110),
}


def blank():
    return [['.'] * SIZE for _ in range(SIZE)]


def art(rows):
    assert len(rows) == SIZE and all(len(r) == SIZE for r in rows), rows
    return [list(r) for r in rows]


def over(*layers):
    """Later layers cover earlier ones wherever they are not transparent."""
    out = blank()
    for layer in layers:
        for y in range(SIZE):
            for x in range(SIZE):
                if layer[y][x] != '.':
                    out[y][x] = layer[y][x]
    return out


def flip_v(cell):
    return [list(r) for r in reversed(cell)]


def flip_h(cell):
    return [list(reversed(r)) for r in cell]


def outlined(cell, colour='k'):
    """Rings the shape with a one-pixel outline (4-neighbours)."""
    out = [list(r) for r in cell]
    for y in range(SIZE):
        for x in range(SIZE):
            if cell[y][x] != '.':
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < SIZE and 0 <= ny < SIZE and cell[ny][nx] != '.':
                    out[y][x] = colour
                    break
    return out


SEARCH = art([
    "................",
    "....kkkkk.......",
    "...kwwcccck.....",
    "..kwwcccccck....",
    "..kwccccccck....",
    "..kcccccccck....",
    "..kcccccccck....",
    "..kcccccccck....",
    "...kcccccck.....",
    "....kkkkkkkm....",
    "..........mmm...",
    "...........mmm..",
    "............mmm.",
    ".............mm.",
    "................",
    "................"])

FILTER = art([
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kcbbbbbbbbbbbk.",
    "..kcbbbbbbbbbk..",
    "...kcbbbbbbbk...",
    "....kcbbbbbk....",
    ".....kcbbbk.....",
    "......kcbk......",
    "......kcbk......",
    "......kcbk......",
    "......kcbk......",
    "......kcbk......",
    "......kcbk......",
    "......kkkk......",
    "................",
    "................"])

FIRST = art([
    "................",
    "..nnnnnnnnnnnn..",
    "..nnnnnnnnnnnn..",
    "................",
    ".......nn.......",
    "......nbbn......",
    ".....nbbbbn.....",
    "....nbbbbbbn....",
    "...nbbbbbbbbn...",
    "..nbbbbbbbbbbn..",
    ".nnnnnbbbbnnnnn.",
    ".....nbbbbn.....",
    ".....nbbbbn.....",
    ".....nbbbbn.....",
    ".....nnnnnn.....",
    "................"])

PREVIOUS = art([
    "................",
    "................",
    ".......nn.......",
    "......nbbn......",
    ".....nbbbbn.....",
    "....nbbbbbbn....",
    "...nbbbbbbbbn...",
    "..nbbbbbbbbbbn..",
    ".nnnnnbbbbnnnnn.",
    ".....nbbbbn.....",
    ".....nbbbbn.....",
    ".....nbbbbn.....",
    ".....nbbbbn.....",
    ".....nnnnnn.....",
    "................",
    "................"])

PLUS = art([
    "................",
    "................",
    "......GGGG......",
    "......GggG......",
    "......GggG......",
    "......GggG......",
    "..GGGGGggGGGGG..",
    "..GggggggggggG..",
    "..GggggggggggG..",
    "..GGGGGggGGGGG..",
    "......GggG......",
    "......GggG......",
    "......GggG......",
    "......GGGG......",
    "................",
    "................"])

MINUS = art([
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "..RRRRRRRRRRRR..",
    "..RrrrrrrrrrrR..",
    "..RrrrrrrrrrrR..",
    "..RRRRRRRRRRRR..",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................"])

CHECK = art([
    "................",
    "................",
    "............GG..",
    "...........GgG..",
    "..........GggG..",
    ".........GggG...",
    "..GG....GggG....",
    ".GggG..GggG.....",
    ".GgggGGggG......",
    "..GgggggG.......",
    "...GgggG........",
    "....GgG.........",
    ".....G..........",
    "................",
    "................",
    "................"])

CROSS = art([
    "................",
    "................",
    "..RR........RR..",
    "..RrR......RrR..",
    "...RrR....RrR...",
    "....RrR..RrR....",
    ".....RrRRrR.....",
    "......RrrR......",
    "......RrrR......",
    ".....RrRRrR.....",
    "....RrR..RrR....",
    "...RrR....RrR...",
    "..RrR......RrR..",
    "..RR........RR..",
    "................",
    "................"])

SETTINGS = art([
    "................",
    ".kkkkkkkkkkkkkk.",
    ".knnnnnnnnnnnnk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwkkkwwwwwwwwk.",
    ".kwkGkwdddddwwk.",
    ".kwkkkwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwkkkwwwwwwwwk.",
    ".kwkGkwdddddwwk.",
    ".kwkkkwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................"])

CHART = art([
    "................",
    ".k..............",
    ".k..........rrR.",
    ".k..........rrR.",
    ".k..........rrR.",
    ".k......bbB.rrR.",
    ".k......bbB.rrR.",
    ".k......bbB.rrR.",
    ".k..ggG.bbB.rrR.",
    ".k..ggG.bbB.rrR.",
    ".k..ggG.bbB.rrR.",
    ".k..ggG.bbB.rrR.",
    ".k..ggG.bbB.rrR.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................"])
CHART = [[{'B': 'n', 'G': 'G'}.get(c, c) for c in row] for row in CHART]

TEXT_COLOUR = art([
    "................",
    "......RRRR......",
    ".....RRRRRR.....",
    ".....RR..RR.....",
    "....RR....RR....",
    "....RR....RR....",
    "...RRRRRRRRRR...",
    "...RRRRRRRRRR...",
    "..RR........RR..",
    "..RR........RR..",
    ".RRR........RRR.",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".krrrryyyybbbbk.",
    ".krrrryyyybbbbk.",
    ".kkkkkkkkkkkkkk."])

DOOR = art([
    "................",
    ".kkkkkkkk.......",
    ".kmmmmmmk.......",
    ".kmoooomk.......",
    ".kmoooomk.......",
    ".kmoooomk.......",
    ".kmoooomk.......",
    ".kmoooomk.......",
    ".kmoooomk.......",
    ".kmoooomk.......",
    ".kmooyomk.......",
    ".kmoooomk.......",
    ".kmoooomk.......",
    ".kmmmmmmk.......",
    ".kkkkkkkk.......",
    "................"])

OUT_ARROW = art([
    "................",
    "................",
    "................",
    "..........G.....",
    "..........GG....",
    "..........GgG...",
    "......GGGGGggG..",
    "......GgggggggG.",
    "......GGGGGggG..",
    "..........GgG...",
    "..........GG....",
    "..........G.....",
    "................",
    "................",
    "................",
    "................"])

LONG_ARROW = art([
    "................",
    "................",
    "................",
    "..........G.....",
    "..........GG....",
    "..........GgG...",
    "..GGGGGGGGGggG..",
    "..GgggggggggggG.",
    "..GGGGGGGGGggG..",
    "..........GgG...",
    "..........GG....",
    "..........G.....",
    "................",
    "................",
    "................",
    "................"])

CALCULATOR = art([
    "................",
    "..kkkkkkkkkkkk..",
    "..keeeeeeeeeek..",
    "..kettttttttek..",
    "..kettttttttek..",
    "..keeeeeeeeeek..",
    "..kewwewwerrek..",
    "..kewwewwerrek..",
    "..keeeeeeeeeek..",
    "..kewwewwewwek..",
    "..kewwewwewwek..",
    "..keeeeeeeeeek..",
    "..kewwewwewwek..",
    "..kewwewwewwek..",
    "..kkkkkkkkkkkk..",
    "................"])


def wizard():
    spark = art([
        "................",
        "...........o....",
        ".........o.y.o..",
        "..........yyy...",
        "........oyyyyyo.",
        "..........yyy...",
        ".........o.y.o..",
        "...........o....",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................"])
    wand = blank()
    for y in range(7, 15):
        x = 15 - y
        wand[y][x] = wand[y][x - 1] = 'w' if y <= 8 else 'n'
    return over(outlined(wand), spark)


COIN_AND_LOCK = over(art([
    "................",
    "...mmmmm........",
    "..myyyyym.......",
    ".myyooyyym......",
    ".myoyyyyym......",
    ".myoyyyyym......",
    ".myyooyyym......",
    "..myyyyym.......",
    "...mmmmm........",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................"]), art([
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".........kkkk...",
    "........k....k..",
    "........k....k..",
    ".......kkkkkkkk.",
    ".......ksssssdk.",
    ".......kssksddk.",
    ".......kssksddk.",
    ".......ksssssdk.",
    ".......kkkkkkkk.",
    "................"]))

CALENDAR_PAGE = art([
    "................",
    ".kkkkkkkkkkkkkk.",
    ".krrrrrrrrrrrrk.",
    ".krrkrrrrrrkrrk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................"])

SIGMA = art([
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....nnnnnn.....",
    ".....n....n.....",
    "......n.........",
    ".......n........",
    "......n.........",
    ".....n....n.....",
    ".....nnnnnn.....",
    "................",
    "................",
    "................"])

DAYS = blank()
for _y in (6, 8, 10, 12):
    for _x in (3, 5, 7, 9, 11):
        DAYS[_y][_x] = 'd'
DAYS[8][7] = 'r'

SHEET = art([
    "................",
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkwk...",
    "..kwnnnnwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwnnnnnnnwwk..",
    "..kwwwwwwwwwwk..",
    "..kwnnnnnnwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwnnnnnnnwwk..",
    "..kwwwwwwwwwwk..",
    "..kwnnnnnwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................"])

GLOBE = art([
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".........nnnnn..",
    "........nccbccn.",
    "........nbbbbbn.",
    "........nccbccn.",
    "........nbbbbbn.",
    "........nccbccn.",
    ".........nnnnn..",
    "................"])

ADDRESS_CARD = art([
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwnnnwwwwwwwk.",
    ".kwnbbbnwkkkkwk.",
    ".kwnbbbnwwwwwwk.",
    ".kwwnnnwwkkkkwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwnnnnnwkkkwwk.",
    ".kwnbbbbnwwwwwk.",
    ".kwnbbbbnwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................"])

TELEPHONE = art([
    "................",
    "................",
    "...kkkkkkkkkk...",
    "..krrrrrrrrrrk..",
    "..krrkkkkkkrrk..",
    "..kkk......kkk..",
    ".....kkkkkk.....",
    "....krrrrrrk....",
    "...krrkkkkrrk...",
    "..krrkwwwwkrrk..",
    "..krrkwkkwkrrk..",
    "..krrkwwwwkrrk..",
    "..krrrkkkkrrrk..",
    "..krrrrrrrrrrk..",
    "..kkkkkkkkkkkk..",
    "................"])

KEYPAD = art([
    "................",
    "..kkkkkkkkkkkk..",
    "..kssssssssssk..",
    "..kswwswwswwsk..",
    "..kswwswwswwsk..",
    "..kssssssssssk..",
    "..kswwswwswwsk..",
    "..kswwswwswwsk..",
    "..kssssssssssk..",
    "..kswwswwswwsk..",
    "..kswwswwswwsk..",
    "..kssssssssssk..",
    "..kswwsbbswwsk..",
    "..kswwsbbswwsk..",
    "..kkkkkkkkkkkk..",
    "................"])

NOTE = art([
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kynnnnnnnnnyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kynnnnnnnnnnyk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kynnnnnnnyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
    "................"])

COINS = art([
    "................",
    "................",
    "....mmmmmmmm....",
    "...myyyyyyyym...",
    "...mmmmmmmmmm...",
    "...myyyyyyyym...",
    "...mmmmmmmmmm...",
    "...myyyyyyyym...",
    "...mmmmmmmmmm...",
    "...myyyyyyyym...",
    "...mmmmmmmmmm...",
    "...myyyyyyyym...",
    "....mmmmmmmm....",
    "................",
    "................",
    "................"])

_UP8 = ["........", "...nn...", "..nbbn..", ".nbbbbn.", "nbbbbbbn", "nnnbbnnn", "..nbbn..", "..nbbn..",
        "..nbbn..", "..nbbn..", "..nbbn..", "..nbbn..", "..nnnn..", "........", "........", "........"]
UP_DOWN = art([_UP8[y] + _UP8[SIZE - 1 - y] for y in range(SIZE)])


def pencil():
    cell = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            s, d = x + y, x - y
            if not 14 <= s <= 16 or not -11 <= d <= 11:
                continue
            if d >= 8:
                cell[y][x] = 'r'
            elif d >= 6:
                cell[y][x] = 's'
            elif d >= -6:
                cell[y][x] = 'o' if s == 16 else 'y'
            elif d >= -9:
                cell[y][x] = 'w' if s != 15 or d > -9 else 'k'
            else:
                cell[y][x] = 'k'
    return outlined(cell)


def clock():
    cell = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - 7.5, y - 7.5)
            if r <= 5.6:
                cell[y][x] = 'w'
            elif r <= 7.1:
                cell[y][x] = 'n'
    for y in range(3, 8):
        cell[y][7] = 'k'
    for x in range(8, 12):
        cell[8][x] = 'k'
    cell[8][7] = cell[7][8] = 'k'
    return cell


BACKGROUND = art([
    "................",
    ".dddddddddddddd.",
    ".dsssssdssssssd.",
    ".dddddddddddddd.",
    ".dllllldlllllld.",
    ".dddddddddddddd.",
    ".dllllldlllllld.",
    ".dddddddddddddd.",
    ".dllllldlllllld.",
    ".dddddddddddddd.",
    ".dllllldlllllld.",
    ".dddddddddddddd.",
    ".dllllldlllllld.",
    ".dddddddddddddd.",
    "................",
    "................"])

ROWS = art([
    "................",
    "......GGGG......",
    "......GggG......",
    "...GGGGggGGGG...",
    "...GggggggggG...",
    "...GGGGggGGGG...",
    "......GggG......",
    "......GGGG......",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................"])

# The cells in strip order (names as in ledger/ledger_window_glyphs.h).
CELLS = [
    ('Search', SEARCH),
    ('Filter', FILTER),
    ('First', FIRST),
    ('Previous', PREVIOUS),
    ('Next', flip_v(PREVIOUS)),
    ('Last', flip_v(FIRST)),
    ('Insert', PLUS),
    ('Delete', MINUS),
    ('Post', CHECK),
    ('Cancel', CROSS),
    ('Settings', SETTINGS),
    ('Chart', CHART),
    ('RowColour', TEXT_COLOUR),
    ('Close', over(DOOR, OUT_ARROW)),
    ('Calculator', CALCULATOR),
    ('Wizard', wizard()),
    ('HiddenAmount', COIN_AND_LOCK),
    ('MonthResult', over(CALENDAR_PAGE, SIGMA)),
    ('ExportText', SHEET),
    ('ExportHtml', over(SHEET, GLOBE)),
    ('Calendar', over(CALENDAR_PAGE, DAYS)),
    ('Addresses', ADDRESS_CARD),
    ('PhoneBook', TELEPHONE),
    ('AreaCodes', KEYPAD),
    ('Supplement', NOTE),
    ('Total', COINS),
    ('Arrows', UP_DOWN),
    ('Editing', pencil()),
    ('Clock', clock()),
    ('Background', BACKGROUND),
    ('Back', flip_h(LONG_ARROW)),
    ('InsertAbove', ROWS),
]


def main():
    width, height = SIZE * len(CELLS), SIZE
    rows = []
    for y in range(height):
        pixels = [COLOURS[c] for _, cell in CELLS for c in cell[y]]
        row = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in pixels)
        rows.append(row + b'\0' * ((4 - len(row) % 4) % 4))
    data = b''.join(reversed(rows))  # bottom-up
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ledger_glyphs.bmp')
    with open(out, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + header + data)


if __name__ == '__main__':
    main()
