#!/usr/bin/env python3
"""Draws the orientation pictures of the grid creation dialog: a small grid
with a bold arrow along one of its index directions and the direction's
letter at the arrow head. ICONUP89, 90, 91: the I, J and K directions of a
3D grid (a block drawn obliquely); ICONUP78, 79: I and J of a 2D grid (a
plan of cells). I runs down the rows, J along the columns and K down the
layers, as the default orientation has them. PNG written by hand with zlib.
Run from the repository root; writes resources/zuv/grid/iconup*.png.
"""
import struct
import zlib

WIDTH, HEIGHT = 64, 48
FACE, LINE, ARROW = (192, 192, 192), (96, 96, 96), (0, 0, 160)
LETTERS = {
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "J": ["00111", "00010", "00010", "00010", "10010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
}


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Picture:
    def __init__(self):
        self.p = [[FACE for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def dot(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.p[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=LINE, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            for w in range(width):
                off = w - width // 2
                if abs(x1 - x0) >= abs(y1 - y0):
                    self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + off, colour)
                else:
                    self.dot(x0 + (x1 - x0) * t + off, y0 + (y1 - y0) * t, colour)

    def arrow(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y1, ARROW, 2)
        dx, dy = x1 - x0, y1 - y0
        length = max((dx * dx + dy * dy) ** 0.5, 1)
        ux, uy = dx / length, dy / length
        for side in (-1, 1):
            self.line(x1, y1, x1 - 5 * ux + side * 4 * uy, y1 - 5 * uy - side * 4 * ux, ARROW, 2)

    def letter(self, name, x, y):
        for r, row in enumerate(LETTERS[name]):
            for c, bit in enumerate(row):
                if bit == "1":
                    self.dot(x + c, y + r, ARROW)


def plan(pic, x0, y0, cols, rows, size):
    for c in range(cols + 1):
        pic.line(x0 + c * size, y0, x0 + c * size, y0 + rows * size)
    for r in range(rows + 1):
        pic.line(x0, y0 + r * size, x0 + cols * size, y0 + r * size)


def block(pic):
    # The front face and the oblique top and side of a 3 x 2 x 2 block.
    x0, y0, s, d = 8, 18, 9, 4
    plan(pic, x0, y0, 3, 2, s)
    for c in range(4):
        pic.line(x0 + c * s, y0, x0 + c * s + 2 * d, y0 - 2 * d)
    pic.line(x0 + 2 * d, y0 - 2 * d, x0 + 3 * s + 2 * d, y0 - 2 * d)
    pic.line(x0 + d, y0 - d, x0 + 3 * s + d, y0 - d)
    for r in range(3):
        pic.line(x0 + 3 * s, y0 + r * s, x0 + 3 * s + 2 * d, y0 + r * s - 2 * d)
    pic.line(x0 + 3 * s + 2 * d, y0 - 2 * d, x0 + 3 * s + 2 * d, y0 + 2 * s - 2 * d)


def picture(kind, direction):
    pic = Picture()
    if kind == 3:
        block(pic)
        if direction == "I":  # rows: toward the viewer, along the oblique edge
            pic.arrow(50, 8, 43, 15)
            pic.letter("I", 54, 3)
        elif direction == "J":  # columns: left to right
            pic.arrow(8, 43, 34, 43)
            pic.letter("J", 38, 40)
        else:  # layers: downward
            pic.arrow(4, 18, 4, 36)
            pic.letter("K", 6, 39)
    else:
        plan(pic, 14, 6, 4, 3, 9)
        if direction == "I":
            pic.arrow(8, 6, 8, 30)
            pic.letter("I", 6, 36)
        else:
            pic.arrow(14, 40, 44, 40)
            pic.letter("J", 48, 37)
    return pic


for number, kind, direction in ((89, 3, "I"), (90, 3, "J"), (91, 3, "K"), (78, 2, "I"), (79, 2, "J")):
    with open(f"resources/zuv/grid/iconup{number}.png", "wb") as f:
        f.write(png(picture(kind, direction).p))
