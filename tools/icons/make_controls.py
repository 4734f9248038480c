#!/usr/bin/env python3
"""Draws the glyphs of the restyled dialog controls: CONTROLS, a 117 x 27
strip of 13 x 13 cells (row 0 check boxes, row 1 radio buttons; column
2 x state + pressed for the states unchecked, checked, disabled unchecked,
disabled checked, and column 8 the mixed check box), and EDIT_MULT_MASK,
the 8 x 8 hatch that fills an edit field whose objects differ. Written by
hand with zlib so that no imaging library is needed. Run from the
repository root; writes resources/zuv/styling/*.png.
"""
import struct
import zlib

FACE, SHADOW, LIGHT, BLACK, WHITE = (192, 192, 192), (128, 128, 128), (255, 255, 255), (0, 0, 0), (255, 255, 255)
CELL = 13

CHECK_MARK = [
    "......X",
    ".....XX",
    "X...XXX",
    "XX.XXX.",
    "XXXXX..",
    ".XXX...",
    "..X....",
]

# The radio button, 12 x 12: o outer ring, i inner ring, . inside, ' ' outside.
RADIO = [
    "    oooo    ",
    "  ooiiiioo  ",
    " oii....iio ",
    " oi......io ",
    "oi........io",
    "oi........io",
    "oi........io",
    "oi........io",
    " oi......io ",
    " oii....iio ",
    "  ooiiiioo  ",
    "    oooo    ",
]

DOT = [
    " XX ",
    "XXXX",
    "XXXX",
    " XX ",
]


def png(pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def check_cell(state, pressed):
    """state 0 unchecked, 1 checked, 2 disabled unchecked, 3 disabled checked, 4 mixed."""
    c = [[FACE] * CELL for _ in range(CELL)]
    for i in range(CELL):
        c[CELL - 1][i] = c[i][CELL - 1] = WHITE          # outer bottom and right
    for i in range(CELL - 1):
        c[0][i] = c[i][0] = SHADOW                        # outer top and left
    for i in range(1, CELL - 2):
        c[1][i] = c[i][1] = BLACK                         # inner top and left
    for i in range(1, CELL - 1):
        c[CELL - 2][i] = c[i][CELL - 2] = FACE            # inner bottom and right
    greyed = pressed or state in (2, 3)
    for y in range(2, CELL - 2):
        for x in range(2, CELL - 2):
            if state == 4:
                c[y][x] = WHITE if (x + y) % 2 else FACE  # the mixed look: a dithered field
            else:
                c[y][x] = FACE if greyed else WHITE
    if state in (1, 3, 4):
        mark = BLACK if state == 1 else SHADOW
        for y, row in enumerate(CHECK_MARK):
            for x, ch in enumerate(row):
                if ch == "X":
                    c[3 + y][3 + x] = mark
    return c


def radio_cell(state, pressed):
    c = [[FACE] * CELL for _ in range(CELL)]
    greyed = pressed or state in (2, 3)
    for y, row in enumerate(RADIO):
        for x, ch in enumerate(row):
            upper_left = x + y <= 10
            if ch == "o":
                c[y][x] = SHADOW if upper_left else WHITE
            elif ch == "i":
                c[y][x] = BLACK if upper_left else FACE
            elif ch == ".":
                c[y][x] = FACE if greyed else WHITE
    if state in (1, 3):
        for y, row in enumerate(DOT):
            for x, ch in enumerate(row):
                if ch == "X":
                    c[4 + y][4 + x] = BLACK if state == 1 else SHADOW
    return c


def controls_strip():
    width, height = 9 * CELL, 2 * CELL + 1
    strip = [[FACE] * width for _ in range(height)]
    for column in range(9):
        state, pressed = (4, False) if column == 8 else (column // 2, column % 2 == 1)
        # A mixed radio button shows unchecked.
        cells = (check_cell(state, pressed), radio_cell(0 if state == 4 else state, pressed))
        for row, cell in enumerate(cells):
            for y in range(CELL):
                for x in range(CELL):
                    strip[row * CELL + y][column * CELL + x] = cell[y][x]
    return strip


def edit_mult_mask():
    return [[SHADOW if (x - y) % 4 == 0 else FACE for x in range(8)] for y in range(8)]


def main():
    with open("resources/zuv/styling/controls.png", "wb") as f:
        f.write(png(controls_strip()))
    with open("resources/zuv/styling/edit_mult_mask.png", "wb") as f:
        f.write(png(edit_mult_mask()))


if __name__ == "__main__":
    main()
