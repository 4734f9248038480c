#!/usr/bin/env python3
"""Draws the tool palette's button pictures: ICONUP<n> (released) and
ICONDOWN<n> (pressed), 24 x 24 PNG, written by hand with zlib so that no
imaging library is needed. Run from the repository root; writes
resources/zuv/icons/*.png and resources/zuv/icons.zrc.
"""
import math
import struct
import zlib

SIZE = 24
FACE, FACE_DOWN = (192, 192, 192), (168, 168, 168)
LIGHT, DARK, BLACK = (255, 255, 255), (128, 128, 128), (0, 0, 0)
BLUE, RED, GREEN, BROWN = (0, 0, 160), (176, 0, 0), (0, 120, 0), (128, 80, 0)


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, down):
        self.p = [[FACE_DOWN if down else FACE for _ in range(SIZE)] for _ in range(SIZE)]
        hi, lo = (DARK, LIGHT) if down else (LIGHT, DARK)
        for i in range(SIZE):
            self.p[0][i] = self.p[i][0] = hi
            self.p[SIZE - 1][i] = self.p[i][SIZE - 1] = lo
        self.shift = 1 if down else 0

    def dot(self, x, y, c):
        x, y = int(round(x)) + self.shift, int(round(y)) + self.shift
        if 1 <= x < SIZE - 1 and 1 <= y < SIZE - 1:
            self.p[y][x] = c

    def line(self, x0, y0, x1, y1, c=BLACK):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def poly(self, pts, c=BLACK):
        for a, b in zip(pts, pts[1:] + pts[:1]):
            self.line(*a, *b, c)

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def circle(self, cx, cy, r, c=BLACK, fill=False):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x - cx, y - cy)
                if (fill and d <= r) or abs(d - r) < 0.5:
                    self.dot(x, y, c)


# Glyph pieces, each drawing into the 24 x 24 face.
def arrow(c):  # the select pointer, top left
    c.poly([(3, 3), (3, 12), (5, 10), (7, 14), (8, 13), (6, 9), (9, 9)])


def plus(c):  # the create mark, bottom right
    c.line(17, 14, 17, 20, RED)
    c.line(14, 17, 20, 17, RED)


def tin(c, col=BLUE):
    c.poly([(6, 18), (12, 6), (19, 16)], col)
    c.line(12, 6, 11, 18, col)
    c.line(6, 18, 19, 16, col)


def vertex(c):
    c.box(11, 11, 13, 13, BLUE)


def triangle(c):
    c.poly([(7, 18), (12, 8), (18, 18)], BLUE)


def string(c):
    for x, y in [(6, 16), (11, 12), (15, 15), (19, 9)]:
        c.box(x - 1, y - 1, x + 1, y + 1, BLUE)
    c.poly([(6, 16), (11, 12), (15, 15), (19, 9)], BLUE)


def swap(c):
    c.poly([(6, 12), (12, 6), (18, 12), (12, 18)], BLUE)
    c.line(6, 12, 18, 12, RED)


def label(c):
    c.line(4, 16, 20, 8, BLUE)
    c.box(9, 9, 15, 13, LIGHT)
    c.line(10, 11, 14, 11, BLACK)


def borehole(c):
    c.box(11, 4, 13, 20, BROWN)
    c.line(9, 10, 15, 10, BLACK)
    c.line(9, 15, 15, 15, BLACK)


def contact(c):
    c.box(11, 4, 13, 20, DARK)
    c.line(7, 12, 17, 12, RED)


def segment(c):
    c.box(11, 4, 13, 20, DARK)
    c.box(11, 9, 13, 15, RED)


def cube(c):
    c.poly([(6, 9), (14, 9), (14, 18), (6, 18)], BLUE)
    c.poly([(6, 9), (10, 5), (18, 5), (14, 9)], BLUE)
    c.line(18, 5, 18, 14, BLUE)
    c.line(18, 14, 14, 18, BLUE)


def section(c):
    c.poly([(5, 8), (19, 8), (19, 17), (5, 17)], BROWN)
    c.line(5, 12, 19, 13, BROWN)


def knife(c):
    c.line(4, 20, 20, 4, RED)
    c.line(5, 20, 20, 5, RED)


def mesh(c):
    c.poly([(5, 5), (19, 5), (19, 19), (5, 19)], BLUE)
    c.line(12, 5, 12, 19, BLUE)
    c.line(5, 12, 19, 12, BLUE)
    c.line(5, 5, 12, 12, BLUE)


def grid(c, n=4, col=GREEN):
    for i in range(n + 1):
        v = 5 + i * 14 // n
        c.line(v, 5, v, 19, col)
        c.line(5, v, 19, v, col)


def cell(c):
    grid(c)
    c.box(9, 9, 11, 11, RED)


def row(c):
    grid(c)
    c.box(6, 9, 18, 11, RED)


def column(c):
    grid(c)
    c.box(9, 6, 11, 18, RED)


def layer(c):
    cube(c)
    c.line(6, 14, 14, 14, RED)


def addrow(c):
    grid(c, 2)
    c.line(5, 9, 19, 9, RED)


def addcolumn(c):
    grid(c, 2)
    c.line(9, 5, 9, 19, RED)


def move(c):
    grid(c, 2)
    c.line(12, 3, 12, 21, RED)
    c.line(9, 6, 12, 3, RED)
    c.line(15, 6, 12, 3, RED)


def scatter(c):
    for x, y in [(6, 7), (15, 5), (10, 12), (18, 14), (7, 18), (14, 19)]:
        c.box(x - 1, y - 1, x, y, BLUE)


def element(c, sides, quad=False):
    pts = [(12 + 7 * math.cos(a), 12 + 7 * math.sin(a)) for a in
           [math.pi * (-0.5 + 2 * i / sides) + (math.pi / 4 if sides == 4 else 0) for i in range(sides)]]
    c.poly(pts, BLUE)
    for x, y in pts:
        c.box(int(x) - 1, int(y) - 1, int(x) + 1, int(y) + 1, BLACK)
    if quad:
        for a, b in zip(pts, pts[1:] + pts[:1]):
            m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            c.box(int(m[0]), int(m[1]), int(m[0]) + 1, int(m[1]) + 1, RED)


def solid3d(c, top):
    c.poly(top, BLUE)
    for x, y in top:
        c.line(x, y, x, y + 8, BLUE)
    c.poly([(x, y + 8) for x, y in top], BLUE)


def pan(c):
    c.line(12, 3, 12, 21)
    c.line(3, 12, 21, 12)
    for a, b, d, e in [(12, 3, 9, 6), (12, 3, 15, 6), (12, 21, 9, 18), (12, 21, 15, 18),
                       (3, 12, 6, 9), (3, 12, 6, 15), (21, 12, 18, 9), (21, 12, 18, 15)]:
        c.line(a, b, d, e)


def zoom(c):
    c.circle(10, 10, 6)
    c.line(14, 14, 20, 20)
    c.line(15, 14, 20, 19)


def rotate(c):
    for i in range(40):
        a = math.pi * 1.6 * i / 40
        c.dot(12 + 7 * math.cos(a), 12 + 7 * math.sin(a), BLACK)
    c.line(19, 12, 17, 9)
    c.line(19, 12, 21, 9)


def eye(c, shut=False):
    c.poly([(4, 12), (8, 8), (16, 8), (20, 12), (16, 16), (8, 16)])
    if shut:
        c.line(4, 12, 20, 12)
    else:
        c.circle(12, 12, 2, BLUE, fill=True)


def view(c, kind):
    if kind == "plan":
        c.poly([(6, 6), (18, 6), (18, 18), (6, 18)], BLUE)
    elif kind == "front":
        c.poly([(5, 10), (19, 10), (19, 18), (5, 18)], BLUE)
    elif kind == "side":
        c.poly([(9, 6), (15, 6), (15, 18), (9, 18)], BLUE)
    else:
        cube(c)


def options(c):
    c.poly([(5, 5), (19, 5), (19, 19), (5, 19)])
    for y in (9, 13, 17):
        c.line(8, y, 16, y, BLUE)


def attributes(c):
    c.poly([(5, 5), (19, 5), (19, 19), (5, 19)])
    c.line(8, 9, 16, 9, RED)
    c.line(8, 13, 13, 13, RED)


def isolate(c):
    c.poly([(4, 4), (20, 4), (20, 20), (4, 20)], DARK)
    c.box(10, 10, 14, 14, BLUE)


def refresh(c, due=False):
    rotate(c)
    if due:
        c.box(10, 10, 14, 14, RED)


def frame(c):
    for x, y in [(4, 4), (20, 4), (4, 20), (20, 20)]:
        c.line(x, y, x + (4 if x < 12 else -4), y)
        c.line(x, y, x, y + (4 if y < 12 else -4))
    c.box(9, 9, 15, 15, BLUE)


def shade(c):
    for y in range(6, 19):
        for x in range(6, 19):
            if (x - 12) ** 2 + (y - 12) ** 2 <= 36:
                g = max(40, 230 - 14 * ((x - 9) ** 2 + (y - 9) ** 2) ** 0.5 * 1.6)
                c.dot(x, y, (0, 0, int(g)))


def slice_button(c, up):
    pts = [(12, 7), (18, 16), (6, 16)] if up else [(12, 17), (18, 8), (6, 8)]
    c.poly(pts)


def picture(c):
    tin(c, GREEN)
    grid(c, 2, BLUE)


def with_(*parts):
    def draw(c):
        for p in parts:
            p(c)
    return draw


GLYPHS = {
    1: with_(arrow, vertex), 2: with_(arrow, triangle), 3: with_(arrow, tin), 4: with_(arrow, cube),
    5: with_(arrow, string), 6: swap, 7: with_(vertex, plus), 8: with_(triangle, plus), 9: with_(arrow, contact),
    10: label, 11: with_(arrow, section), 12: rotate, 14: with_(arrow, lambda c: c.poly([(6, 9), (14, 9), (14, 18), (6, 18)], RED)),
    15: with_(arrow, lambda c: c.box(10, 10, 18, 18, BROWN)), 16: with_(arrow, segment), 17: with_(arrow, borehole),
    18: with_(section, knife), 19: with_(arrow, lambda c: solid3d(c, [(8, 6), (16, 6), (18, 10), (10, 10)])),
    20: lambda c: element(c, 3), 21: lambda c: element(c, 3, True), 22: lambda c: element(c, 4),
    23: lambda c: element(c, 4, True), 24: with_(lambda c: element(c, 4), lambda c: c.line(7, 7, 17, 17, RED)),
    25: lambda c: refresh(c, True),
    31: tin, 32: borehole, 33: cube, 34: mesh, 35: grid, 36: scatter,
    37: lambda c: solid3d(c, [(5, 6), (15, 6), (19, 10), (9, 10)]), 38: layer, 39: with_(scatter, lambda c: c.line(4, 20, 20, 4, DARK)),
    40: pan, 41: zoom, 42: with_(arrow, lambda c: c.box(15, 15, 18, 18, BLUE)), 61: with_(arrow, lambda c: c.box(14, 6, 16, 20, BLUE)),
    72: with_(arrow, scatter), 78: with_(arrow, row), 79: with_(arrow, column), 84: with_(arrow, cell), 85: addrow,
    86: addcolumn, 87: move, 88: with_(arrow, cell), 89: with_(arrow, row), 90: with_(arrow, column),
    91: with_(arrow, layer), 92: addrow, 93: addcolumn, 94: with_(layer, lambda c: c.line(6, 11, 14, 11, RED)), 95: move,
    140: lambda c: view(c, "plan"), 141: lambda c: view(c, "oblique"), 142: lambda c: eye(c, True),
    143: lambda c: view(c, "front"), 144: lambda c: view(c, "side"), 145: eye, 146: options, 147: attributes,
    148: isolate, 149: refresh, 150: picture, 151: shade, 152: frame,
    213: with_(arrow, lambda c: c.box(12, 12, 19, 19, GREEN)),
    222: lambda c: (c.poly([(12, 4), (5, 18), (19, 18)], BLUE), c.line(12, 4, 14, 13, BLUE), c.line(5, 18, 14, 13, BLUE), c.line(19, 18, 14, 13, BLUE)),
    223: lambda c: (c.poly([(5, 16), (15, 19), (19, 13), (9, 11)], BLUE), [c.line(12, 4, x, y, BLUE) for x, y in [(5, 16), (15, 19), (19, 13), (9, 11)]]),
    224: lambda c: solid3d(c, [(6, 6), (18, 6), (12, 11)]), 225: lambda c: solid3d(c, [(5, 6), (15, 6), (19, 10), (9, 10)]),
    228: with_(borehole, plus), 229: with_(contact, plus), 230: lambda c: (c.poly([(5, 18), (9, 6), (15, 13), (19, 5)], BLUE), c.box(4, 17, 6, 19, RED)),
    232: with_(arrow, lambda c: c.circle(15, 15, 2, RED, True)), 233: with_(lambda c: c.poly([(4, 18), (10, 8), (16, 12)], BLUE), plus),
    234: with_(arrow, lambda c: c.line(8, 20, 20, 10, BLUE)), 235: with_(lambda c: c.line(4, 16, 20, 8, BLUE), lambda c: c.box(11, 11, 13, 13, RED), plus),
    236: with_(arrow, lambda c: (c.line(8, 20, 20, 10, BLUE), c.box(13, 14, 15, 16, BLACK))),
    238: with_(arrow, lambda c: c.poly([(9, 12), (19, 9), (20, 19), (11, 20)], GREEN)), 239: lambda c: (c.line(7, 6, 17, 6), c.line(12, 6, 12, 19)),
    240: lambda c: c.poly([(5, 7), (19, 7), (19, 17), (5, 17)]), 241: lambda c: c.circle(12, 12, 7),
    242: lambda c: c.line(5, 19, 19, 5), 243: with_(arrow, lambda c: (c.poly([(11, 11), (20, 11), (20, 19), (11, 19)]), c.circle(15, 15, 2))),
    300: with_(arrow, lambda c: c.poly([(6, 18), (10, 12), (15, 14), (19, 7)], BLUE)),
    301: with_(arrow, lambda c: c.circle(15, 15, 3, GREEN, True)),
    302: lambda c: slice_button(c, False), 303: lambda c: slice_button(c, True),
}


# The XY Series Editor's buttons: its select and new-point tools, the curve
# generators and the four pan arrows.
def curve(c, f, col=BLUE):
    pts = [(x, f(x)) for x in range(4, 21)]
    for a, b in zip(pts, pts[1:]):
        c.line(*a, *b, col)


def pan_arrow(c, dx, dy):
    cx, cy = 12, 12
    tip = (cx + 7 * dx, cy + 7 * dy)
    c.line(cx - 7 * dx, cy - 7 * dy, *tip)
    px, py = -dy, dx
    c.line(*tip, tip[0] - 4 * dx + 4 * px, tip[1] - 4 * dy + 4 * py)
    c.line(*tip, tip[0] - 4 * dx - 4 * px, tip[1] - 4 * dy - 4 * py)


XY_GLYPHS = {
    50: with_(arrow, lambda c: c.box(14, 14, 17, 17, BLUE)),
    51: with_(lambda c: c.box(6, 6, 9, 9, BLUE), plus),
    52: lambda c: curve(c, lambda x: 12 - 6 * math.sin((x - 4) * math.pi / 8)),
    53: lambda c: curve(c, lambda x: 19 - 13 * (1 - math.exp(-(x - 4) / 4))),
    54: lambda c: curve(c, lambda x: 19 - 13 * math.exp(-((x - 12) / 3.5) ** 2)),
    55: lambda c: pan_arrow(c, 1, 0), 56: lambda c: pan_arrow(c, -1, 0),
    57: lambda c: pan_arrow(c, 0, -1), 58: lambda c: pan_arrow(c, 0, 1),
}
GLYPHS.update(XY_GLYPHS)

# The previous and next buttons of the information dialogs.
def step_triangle(c, left):
    for k in range(6):
        x = 9 + k
        h = k if left else 5 - k
        c.line(x, 12 - h, x, 12 + h)


GLYPHS[68] = lambda c: step_triangle(c, True)
GLYPHS[69] = lambda c: step_triangle(c, False)

# The browse button of the file fields: a file folder.
YELLOW, OLIVE = (255, 255, 0), (128, 128, 0)


def folder(c):
    c.box(5, 6, 10, 8, OLIVE)
    c.box(4, 9, 19, 18, YELLOW)
    c.poly([(4, 9), (19, 9), (19, 18), (4, 18)], BLACK)
    c.line(5, 6, 10, 6, BLACK)
    c.line(4, 7, 4, 9, BLACK)
    c.line(11, 7, 11, 9, BLACK)


GLYPHS[62] = folder

# The register image dialog's tool that moves a register point: the
# pointer over a point's cross.
def register_cross(c):
    c.line(15, 9, 15, 21, RED)
    c.line(9, 15, 21, 15, RED)


GLYPHS[244] = with_(arrow, register_cross)

# A series canvas that has no series yet: the bare axes of a plot.
GLYPHS[226] = lambda c: (c.line(5, 4, 5, 19, DARK), c.line(5, 19, 20, 19, DARK))

# The film loop's playback buttons (stop, run, step) and its two repeat
# modes (start again, back and forth).
def film_run(c):
    for k in range(9):
        c.line(8 + k, 7 + k // 2, 8 + k, 17 - k // 2)


def film_step(c):
    for k in range(7):
        c.line(7 + k, 8 + k // 2, 7 + k, 16 - k // 2)
    c.box(15, 8, 16, 16, BLACK)


def film_once(c):
    c.line(5, 9, 18, 9)
    c.line(18, 9, 18, 15)
    c.line(6, 15, 18, 15)
    c.line(6, 15, 9, 12)
    c.line(6, 15, 9, 18)


def film_back_and_forth(c):
    c.line(5, 12, 19, 12)
    c.line(5, 12, 8, 9)
    c.line(5, 12, 8, 15)
    c.line(19, 12, 16, 9)
    c.line(19, 12, 16, 15)


GLYPHS[73] = lambda c: c.box(8, 8, 16, 16, BLACK)
GLYPHS[74] = film_run
GLYPHS[75] = film_step
GLYPHS[76] = film_once
GLYPHS[77] = film_back_and_forth


def main():
    lines = ["// The tool palette's button pictures, released (ICONUP) and pressed", "// (ICONDOWN). Drawn by tools/icons/make_icons.py.", ""]
    for n, glyph in sorted(GLYPHS.items()):
        for down, name in ((False, "iconup"), (True, "icondown")):
            c = Canvas(down)
            glyph(c)
            with open(f"resources/zuv/icons/{name}{n}.png", "wb") as f:
                f.write(png(c.p))
        lines.append(f'ICONUP{n} BITMAP "icons/iconup{n}.png"')
        lines.append(f'ICONDOWN{n} BITMAP "icons/icondown{n}.png"')
    lines += ["", "// The pictures of the 3D Mesh Refinement Options dialog, shown only",
              "// released. Drawn by tools/icons/make_refine_pictures.py."]
    lines += [f'ICONUP{n} BITMAP "icons/iconup{n}.png"' for n in range(245, 249)]
    with open("resources/zuv/icons.zrc", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
