#!/usr/bin/env python3
"""Draws the XY curve generators' pictures, ICONUP64 to ICONUP67: the
harmonic's curve with its dimensions (To, Xo, Xm, T), the harmonic's
equation, and the decay and the growth towards their asymptote with their
dimensions (To, Xo, K, L) and equations. Text is a small pixel font of the
letters the pictures need. PNG written by hand with zlib, each the size of
the control that shows it. Run from the repository root; writes
resources/zuv/xy/.
"""
import math
import os
import struct
import zlib

FACE, BLACK, CURVE, DIM = (192, 192, 192), (0, 0, 0), (0, 0, 160), (128, 0, 0)

# 5 x 7 glyphs. 'w', 'f', 'p' and 'u' are omega, phi, pi and tau; '*' is
# the multiplication dot.
GLYPHS = {
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    "x": [".....", ".....", "X...X", ".X.X.", "..X..", ".X.X.", "X...X"],
    "t": [".X...", ".X...", "XXXX.", ".X...", ".X...", ".X..X", "..XX."],
    "T": ["XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."],
    "o": [".....", ".....", ".XXX.", "X...X", "X...X", "X...X", ".XXX."],
    "X": ["X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"],
    "m": [".....", ".....", "XX.X.", "X.X.X", "X.X.X", "X.X.X", "X.X.X"],
    "e": [".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."],
    "K": ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
    "s": [".....", ".....", ".XXXX", "X....", ".XXX.", "....X", "XXXX."],
    "i": ["..X..", ".....", ".XX..", "..X..", "..X..", "..X..", ".XXX."],
    "n": [".....", ".....", "X.XX.", "XX..X", "X...X", "X...X", "X...X"],
    "=": [".....", ".....", "XXXXX", ".....", "XXXXX", ".....", "....."],
    "+": [".....", "..X..", "..X..", "XXXXX", "..X..", "..X..", "....."],
    "-": [".....", ".....", ".....", "XXXXX", ".....", ".....", "....."],
    "(": ["...X.", "..X..", ".X...", ".X...", ".X...", "..X..", "...X."],
    ")": [".X...", "..X..", "...X.", "...X.", "...X.", "..X..", ".X..."],
    "/": ["....X", "....X", "...X.", "..X..", ".X...", "X....", "X...."],
    "*": [".....", ".....", ".....", "..X..", ".....", ".....", "....."],
    "1": ["..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."],
    "w": [".....", ".....", "X...X", "X...X", "X.X.X", "X.X.X", ".X.X."],
    "f": ["..X..", "..X..", ".XXX.", "X.X.X", "X.X.X", ".XXX.", "..X.."],
    "p": [".....", ".....", "XXXXX", ".X.X.", ".X.X.", ".X.X.", ".X..X"],
    "u": [".....", ".....", "XXXXX", "..X..", "..X..", "..X..", "...XX"],
}


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Picture:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.p = [[FACE for _ in range(width)] for _ in range(height)]

    def dot(self, x, y, colour=BLACK):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=BLACK, dash=0):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, k = dx + dy, 0
        while True:
            if not dash or (k // dash) % 2 == 0:
                self.dot(x0, y0, colour)
            k += 1
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def text(self, s, x, y, colour=BLACK):
        """The text from its top left corner; what stands in braces is
        raised by three pixels (an exponent)."""
        raise_by = 0
        for ch in s:
            if ch in "{}":
                raise_by = 3 if ch == "{" else 0
                continue
            for r, row in enumerate(GLYPHS[ch]):
                for c, v in enumerate(row):
                    if v == "X":
                        self.dot(x + c, y + r - raise_by, colour)
            x += 6

    def arrow_v(self, x, y0, y1, colour=DIM):
        """A vertical dimension with heads at both ends."""
        self.line(x, y0, x, y1, colour)
        for y, d in ((y0, 1), (y1, -1)):
            self.line(x - 2, y + 2 * d, x, y, colour)
            self.line(x + 2, y + 2 * d, x, y, colour)

    def arrow_h(self, x0, x1, y, colour=DIM):
        self.line(x0, y, x1, y, colour)
        for x, d in ((x0, 1), (x1, -1)):
            self.line(x + 2 * d, y - 2, x, y, colour)
            self.line(x + 2 * d, y + 2, x, y, colour)

    def curve(self, f, x0, x1, colour=CURVE):
        last = None
        for x in range(x0, x1 + 1):
            y = int(round(f(x)))
            if last is not None:
                self.line(x - 1, last, x, y, colour)
            last = y

    def axes(self, left, bottom, right, top):
        self.line(left, bottom, right, bottom)
        self.line(left, bottom, left, top)
        self.text("t", right - 4, bottom + 3)
        self.text("x", left - 8, top)


def harmonic(width, height):
    pic = Picture(width, height)
    left, bottom, right, top = 14, height - 12, width - 4, 4
    pic.axes(left, bottom, right, top)
    start = left + 22
    base = (top + bottom) // 2 + 2
    amplitude = (bottom - top) // 2 - 8
    period = (right - start - 8) / 2.2
    pic.line(left, base, right, base, DIM, dash=3)
    pic.curve(lambda x: base - amplitude * math.exp(-0.25 * (x - start) / period) * math.sin(2 * math.pi * (x - start) / period),
              start, right - 2)
    pic.line(start, bottom - 3, start, bottom + 3)
    pic.text("To", start - 5, bottom + 3, DIM)
    pic.arrow_v(left + 6, base, bottom - 1)
    pic.text("Xo", left + 9, (base + bottom) // 2 - 3, DIM)
    crest = start + int(period / 4)
    pic.arrow_v(crest, base - amplitude, base)
    pic.text("Xm", crest + 3, base - amplitude // 2 - 3, DIM)
    pic.arrow_h(start, start + int(period), top + 4)
    pic.text("T", start + int(period) // 2 - 2, top + 6, DIM)
    return pic


def equation(width, height):
    pic = Picture(width, height)
    text = "x = Xo + Xm*e{-Kt}*sin(wt + fp)"
    pic.text(text, max(2, (width - 6 * (len(text) - text.count("{") - text.count("}"))) // 2), (height - 7) // 2 + 1)
    return pic


def growth_or_decay(width, height, growth):
    pic = Picture(width, height)
    formula_top = height - 10
    left, bottom, right, top = 14, formula_top - 12, width - 4, 4
    pic.axes(left, bottom, right, top)
    start = left + 22
    low = bottom - 14
    high = top + 12
    length = right - start - 18
    pic.line(left, low, right, low, DIM, dash=3)
    pic.line(left, high, right, high, DIM, dash=3)
    tau = length / 4.0
    if growth:
        pic.curve(lambda x: low - (low - high) * (1 - math.exp(-(x - start) / tau)), start, start + length)
    else:
        pic.curve(lambda x: low - (low - high) * math.exp(-(x - start) / tau), start, start + length)
    pic.line(start, bottom - 3, start, bottom + 3)
    pic.text("To", start - 5, bottom + 3, DIM)
    pic.arrow_v(left + 6, low, bottom - 1)
    pic.text("Xo", left + 9, (low + bottom) // 2 - 3, DIM)
    kx = start + length + 8
    pic.arrow_v(kx, high, low)
    pic.text("K", kx + 3, (high + low) // 2 - 3, DIM)
    pic.arrow_h(start, start + length, top + 3)
    pic.text("L", start + length // 2 - 2, top + 5, DIM)
    text = "x = Xo + K(1 - e{-t/u})" if growth else "x = Xo + K*e{-t/u}"
    pic.text(text, max(2, (width - 6 * (len(text) - text.count("{") - text.count("}"))) // 2), formula_top + 1)
    return pic


def main():
    os.makedirs("resources/zuv/xy", exist_ok=True)
    pictures = {
        64: harmonic(271, 105),
        65: equation(271, 30),
        66: growth_or_decay(271, 144, growth=False),
        67: growth_or_decay(271, 144, growth=True),
    }
    for number, pic in pictures.items():
        with open(f"resources/zuv/xy/iconup{number}.png", "wb") as f:
            f.write(png(pic.p))


if __name__ == "__main__":
    main()
