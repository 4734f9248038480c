#!/usr/bin/env python3
"""Draws the Symbol Picker's shape pictures: ICONUP70 (shapes 0 to 4 from
top to bottom) and ICONUP71 (shapes 5 to 9), one shape per fifth of the
picture, black on the dialog face, as PNG written by hand with zlib. Run from
the repository root; writes resources/zuv/pickers/iconup70.png and
iconup71.png.
"""
import math
import struct
import zlib

WIDTH, HEIGHT = 18, 125
FACE, BLACK = (192, 192, 192), (0, 0, 0)
HALF = 4  # half-size of a shape: 9 pixels across


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Picture:
    def __init__(self):
        self.p = [[FACE for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def dot(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.p[y][x] = BLACK

    def line(self, x0, y0, x1, y1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def outline(self, pts):
        for a, b in zip(pts, pts[1:] + pts[:1]):
            self.line(*a, *b)

    def fill(self, inside, cx, cy):
        for y in range(cy - HALF - 1, cy + HALF + 2):
            for x in range(cx - HALF - 1, cx + HALF + 2):
                if inside(x - cx, y - cy):
                    self.dot(x, y)


def shape(pic, n, cx, cy):
    h = HALF
    diamond = [(cx, cy - h), (cx + h, cy), (cx, cy + h), (cx - h, cy)]
    triangle = [(cx, cy - h), (cx + h, cy + h), (cx - h, cy + h)]
    square = [(cx - h, cy - h), (cx + h, cy - h), (cx + h, cy + h), (cx - h, cy + h)]
    if n == 0:
        pic.fill(lambda dx, dy: dx * dx + dy * dy <= h * h + 1, cx, cy)
    elif n == 1:
        pic.fill(lambda dx, dy: abs(dx) <= h and abs(dy) <= h, cx, cy)
    elif n == 2:
        pic.fill(lambda dx, dy: abs(dx) + abs(dy) <= h, cx, cy)
    elif n == 3:
        pic.fill(lambda dx, dy: -h <= dy <= h and abs(dx) * 2 <= dy + h, cx, cy)
    elif n == 4:
        pic.line(cx, cy - h, cx, cy + h)
        pic.line(cx - h, cy, cx + h, cy)
    elif n == 5:
        for i in range(64):
            a = 2 * math.pi * i / 64
            pic.dot(cx + h * math.cos(a), cy + h * math.sin(a))
    elif n == 6:
        pic.outline(square)
    elif n == 7:
        pic.outline(diamond)
    elif n == 8:
        pic.outline(triangle)
    elif n == 9:
        pic.line(cx - h, cy - h, cx + h, cy + h)
        pic.line(cx + h, cy - h, cx - h, cy + h)


def main():
    for number, first in ((70, 0), (71, 5)):
        pic = Picture()
        for k in range(5):
            cy = int((k + 0.5) * HEIGHT / 5)
            shape(pic, first + k, WIDTH // 2, cy)
        with open("resources/zuv/pickers/iconup%d.png" % number, "wb") as f:
            f.write(png(pic.p))


if __name__ == "__main__":
    main()
