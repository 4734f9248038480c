#!/usr/bin/env python3
"""Draws the Set Operations dialog's four pictures, ICONUP101 to ICONUP104:
two overlapping discs, operand 1 on the left and operand 2 on the right,
with the part each operation keeps filled: the union, the difference
(operand 1 less operand 2), the intersection, and the operands alone with
their numbers for the Switch Operands button. PNG written by hand with
zlib. Run from the repository root; writes resources/zuv/solids/.
"""
import struct
import zlib

WIDTH, HEIGHT = 48, 32
FACE, BLACK, FILL = (192, 192, 192), (0, 0, 0), (64, 96, 176)
R = 10.5
C1, C2 = (18.0, 16.0), (30.0, 16.0)

DIGITS = {
    "1": [".X.", "XX.", ".X.", ".X.", "XXX"],
    "2": ["XX.", "..X", ".X.", "X..", "XXX"],
}


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(c, x, y):
    return (x + 0.5 - c[0]) ** 2 + (y + 0.5 - c[1]) ** 2 <= R * R


def on_rim(c, x, y):
    d = ((x + 0.5 - c[0]) ** 2 + (y + 0.5 - c[1]) ** 2) ** 0.5
    return abs(d - R) < 0.6


def picture(keep, digits=False):
    p = [[FACE for _ in range(WIDTH)] for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if keep(inside(C1, x, y), inside(C2, x, y)):
                p[y][x] = FILL
            if on_rim(C1, x, y) or on_rim(C2, x, y):
                p[y][x] = BLACK
    if digits:
        for ch, (cx, cy) in (("1", (12, 14)), ("2", (34, 14))):
            for r, row in enumerate(DIGITS[ch]):
                for k, v in enumerate(row):
                    if v == "X":
                        p[cy + r][cx + k] = BLACK
    return p


def main():
    pictures = {
        101: picture(lambda a, b: a or b),
        102: picture(lambda a, b: a and not b),
        103: picture(lambda a, b: a and b),
        104: picture(lambda a, b: False, digits=True),
    }
    for n, p in pictures.items():
        with open("resources/zuv/solids/iconup%d.png" % n, "wb") as f:
            f.write(png(p))


if __name__ == "__main__":
    main()
