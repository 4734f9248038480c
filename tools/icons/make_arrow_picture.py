#!/usr/bin/env python3
"""Draws the Vector Options dialog's arrow picture, ICONUP63: an arrow
pointing right with its four measures marked by dimension lines and the
letters a (length), b (head width), c (head length) and d (stem width),
black on the dialog face, as PNG written by hand with zlib. Run from the
repository root; writes resources/zuv/vector/iconup63.png.
"""
import struct
import zlib

WIDTH, HEIGHT = 150, 80
FACE, BLACK, GREY = (192, 192, 192), (0, 0, 0), (96, 96, 96)

# 3 x 5 glyphs of the four letters, rows top to bottom.
GLYPHS = {
    "a": ["...", "XX.", "..X", "XXX", "XXX"],
    "b": ["X..", "X..", "XX.", "X.X", "XX."],
    "c": ["...", ".XX", "X..", "X..", ".XX"],
    "d": ["..X", "..X", ".XX", "X.X", ".XX"],
}


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Picture:
    def __init__(self):
        self.p = [[FACE for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def dot(self, x, y, colour=BLACK):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.p[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=BLACK):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)

    def letter(self, ch, x, y):
        for r, row in enumerate(GLYPHS[ch]):
            for c, v in enumerate(row):
                if v == "X":
                    self.dot(x + c, y + r)

    def measure_h(self, x0, x1, y, ch):
        """A horizontal dimension line with end ticks and its letter above."""
        self.line(x0, y, x1, y, GREY)
        self.line(x0, y - 2, x0, y + 2, GREY)
        self.line(x1, y - 2, x1, y + 2, GREY)
        self.letter(ch, (x0 + x1) // 2 - 1, y - 8)

    def measure_v(self, x, y0, y1, ch, below=False):
        """A vertical dimension line with end ticks and its letter beside it
        (or under it, where the line is too short to sit beside)."""
        self.line(x, y0, x, y1, GREY)
        self.line(x - 2, y0, x + 2, y0, GREY)
        self.line(x - 2, y1, x + 2, y1, GREY)
        if below:
            self.letter(ch, x - 1, y1 + 5)
        else:
            self.letter(ch, x + 4, (y0 + y1) // 2 - 2)


def main():
    pic = Picture()
    base, tip, mid = 12, 128, 44
    head_base, half_head, half_stem = 98, 14, 3
    # Stem rectangle, then the head triangle.
    for y in (mid - half_stem, mid + half_stem):
        pic.line(base, y, head_base, y)
    pic.line(base, mid - half_stem, base, mid + half_stem)
    pic.line(head_base, mid - half_head, head_base, mid + half_head)
    pic.line(head_base, mid - half_head, tip, mid)
    pic.line(head_base, mid + half_head, tip, mid)
    pic.measure_h(base, tip, 18, "a")
    pic.measure_v(tip + 8, mid - half_head, mid + half_head, "b")
    pic.measure_h(head_base, tip, 70, "c")
    pic.measure_v(base + 30, mid - half_stem, mid + half_stem, "d", below=True)
    with open("resources/zuv/vector/iconup63.png", "wb") as f:
        f.write(png(pic.p))


if __name__ == "__main__":
    main()
