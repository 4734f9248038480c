#!/usr/bin/env python3
"""Draws the toolkit's own cursors and button bitmaps as PNG files.

Run from the repository root:  python3 tools/icons/make_cursors.py
Writes resources/zuv/cursors/*.png and resources/zuv/icons/*.png. Shapes are
drawn as distance fields (strokes, rings, filled polygons) so that edges are
clean at 24 and 32 pixels; cursors are black with a white outline.
"""
import math
import os
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside_poly(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


class Shape:
    """A set of strokes, rings, arcs and polygons; `dist` is 0 inside."""

    def __init__(self):
        self.parts = []

    def line(self, a, b, w):
        self.parts.append(("line", a, b, w / 2.0))
        return self

    def ring(self, c, r, w):
        self.parts.append(("ring", c, r, w / 2.0))
        return self

    def arc(self, c, r, w, start, end):
        self.parts.append(("arc", c, r, w / 2.0, start, end))
        return self

    def poly(self, pts):
        self.parts.append(("poly", pts))
        return self

    def disc(self, c, r):
        self.parts.append(("disc", c, r))
        return self

    def dist(self, x, y):
        best = 1e9
        for p in self.parts:
            kind = p[0]
            if kind == "line":
                d = seg_dist(x, y, *p[1], *p[2]) - p[3]
            elif kind == "ring":
                d = abs(math.hypot(x - p[1][0], y - p[1][1]) - p[2]) - p[3]
            elif kind == "disc":
                d = math.hypot(x - p[1][0], y - p[1][1]) - p[2]
            elif kind == "arc":
                (cx, cy), r, hw, a0, a1 = p[1], p[2], p[3], p[4], p[5]
                ang = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
                if (a0 <= ang <= a1) if a0 <= a1 else (ang >= a0 or ang <= a1):
                    d = abs(math.hypot(x - cx, y - cy) - r) - hw
                else:
                    ends = []
                    for a in (a0, a1):
                        ex = cx + r * math.cos(math.radians(a))
                        ey = cy - r * math.sin(math.radians(a))
                        ends.append(math.hypot(x - ex, y - ey) - hw)
                    d = min(ends)
            else:
                pts = p[1]
                edge = min(seg_dist(x, y, *pts[i], *pts[(i + 1) % len(pts)]) for i in range(len(pts)))
                d = -edge if inside_poly(x, y, pts) else edge
            best = min(best, d)
        return best


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def render(size, layers, background=None):
    """layers: (shape, rgb, grow) painted in order; grow widens the shape."""
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = i + 0.5, j + 0.5
            r, g, b, a = background if background else (0, 0, 0, 0)
            r, g, b, a = r / 255.0, g / 255.0, b / 255.0, a / 255.0
            for shape, rgb, grow in layers:
                c = coverage(shape.dist(x, y) - grow)
                if c <= 0:
                    continue
                sr, sg, sb = (v / 255.0 for v in rgb)
                out_a = c + a * (1 - c)
                if out_a > 0:
                    r = (sr * c + r * a * (1 - c)) / out_a
                    g = (sg * c + g * a * (1 - c)) / out_a
                    b = (sb * c + b * a * (1 - c)) / out_a
                a = out_a
            row.append((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
        rows.append(row)
    return rows


WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def cursor(shape):
    return render(32, [(shape, WHITE, 1.5), (shape, BLACK, 0.0)])


def magnifier(sign):
    s = Shape().ring((12, 12), 8, 2.2).line((18, 18), (28, 28), 3.5)
    s.line((8, 12), (16, 12), 2.0)
    if sign == "+":
        s.line((12, 8), (12, 16), 2.0)
    return s


def arrow_head(tip, direction, length=5.0, half=4.0):
    dx, dy = direction
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    return [tip, (bx - dy * half, by + dx * half), (bx + dy * half, by - dx * half)]


def cursors():
    out = {}
    out["forbidden"] = (Shape().ring((15.5, 15.5), 11, 3.5).line((8, 8), (23, 23), 3.5), 15, 15)
    out["zoomin"] = (magnifier("+"), 12, 12)
    out["zoomout"] = (magnifier("-"), 12, 12)
    pan = Shape().line((16, 5), (16, 27), 2.0).line((5, 16), (27, 16), 2.0)
    for tip, d in (((16, 2), (0, -1)), ((16, 30), (0, 1)), ((2, 16), (-1, 0)), ((30, 16), (1, 0))):
        pan.poly(arrow_head(tip, d))
    out["pan"] = (pan, 15, 15)
    # Three quarters of a turn with an arrow head at its open end.
    rot = Shape().arc((16, 16), 10, 2.2, 100, 20)
    end = (16 + 10 * math.cos(math.radians(20)), 16 - 10 * math.sin(math.radians(20)))
    rot.poly(arrow_head((end[0] - 0.5, end[1] + 5.5), (0.0, 1.0), 6.0, 4.5))
    rot.disc((16, 16), 1.5)
    out["rotate"] = (rot, 15, 15)
    knife = Shape().poly([(2, 29), (19, 8), (24, 13)]).line((21, 10), (28, 3), 4.0)
    out["knife"] = (knife, 2, 29)
    return out


def button(size, art, pressed):
    """A bitmap for a button: the art on button-face grey, shifted when down."""
    face = (192, 192, 192, 255)
    shift = 1.0 if pressed else 0.0
    layers = []
    for shape, rgb in art:
        moved = Shape()
        for p in shape.parts:
            moved.parts.append(shifted(p, shift))
        layers.append((moved, rgb, 0.0))
    return render(size, layers, face)


def shifted(part, s):
    def mv(pt):
        return (pt[0] + s, pt[1] + s)

    kind = part[0]
    if kind == "line":
        return ("line", mv(part[1]), mv(part[2]), part[3])
    if kind in ("ring", "disc"):
        return (kind, mv(part[1])) + part[2:]
    if kind == "arc":
        return ("arc", mv(part[1])) + part[2:]
    return ("poly", [mv(p) for p in part[1]])


def balloon(d, grow):
    """A speech balloon (round, its tail to the lower left), moved d pixels
    right and down and widened by `grow` pixels for its outline."""
    return (Shape().disc((16 + d, 14 + d), 12 + grow)
            .poly([(9 + d - grow, 21 + d), (5 + d - 1.4 * grow, 30 + d + grow), (17 + d + grow, 24 + d)]))


def message_icons():
    """Pictures of the message boxes in the classic desktop's manner: each
    sign outlined in black over a grey shadow. 214 Information and 216
    Inquiry are speech balloons, 218 Warning a triangle, 314 Stop a red
    disc with a white cross; 32 pixels."""
    icons = {}
    blue, red, yellow, shadow = (0, 0, 160), (224, 0, 0), (255, 224, 0), (128, 128, 128)

    def framed(outline, colour):
        # outline(d, grow): the sign's shape moved by d and widened by grow.
        return [(outline(1.5, 1.2), shadow), (outline(0, 1.2), BLACK), (outline(0, 0), colour)]

    def disc(d, grow):
        return Shape().disc((15 + d, 15 + d), 12.5 + grow)

    def triangle(d, grow):
        pts = [(16, 3 - 1.6 * grow), (29.5 + 1.4 * grow, 27 + 0.8 * grow), (2.5 - 1.4 * grow, 27 + 0.8 * grow)]
        return Shape().poly([(x + d, y + d) for x, y in pts])

    info = Shape().disc((16, 8.5), 2.2).line((16, 13), (16, 20.5), 3.6).line((13.2, 20.8), (18.8, 20.8), 2.0)
    icons[214] = framed(balloon, WHITE) + [(info, blue)]
    q = Shape().arc((16, 10.5), 4.6, 3.2, 300, 180).line((16, 15), (16, 17.5), 3.2).disc((16, 21.6), 2.0)
    icons[216] = framed(balloon, WHITE) + [(q, blue)]
    icons[218] = framed(triangle, yellow) + [(Shape().line((16, 11), (16, 19), 3.2).disc((16, 23.2), 1.9), BLACK)]
    icons[314] = framed(disc, red) + [
        (Shape().line((10.5, 9.5), (19.5, 20.5), 3.6).line((19.5, 9.5), (10.5, 20.5), 3.6), WHITE)]
    return icons


def arrow_icons():
    """Up and down (98, 99), left and right (105, 106) arrows; 24 pixels."""
    icons = {}
    for number, d in ((98, (0, -1)), (99, (0, 1)), (105, (-1, 0)), (106, (1, 0))):
        tip = (12 + 7 * d[0], 12 + 7 * d[1])
        tail = (12 - 6 * d[0], 12 - 6 * d[1])
        s = Shape().poly(arrow_head(tip, d, 7.0, 6.0)).line(tail, (12, 12), 3.0)
        icons[number] = [(s, BLACK)]
    return icons


def disable_mask():
    """8 x 8 of the shadow grey, ORed over a disabled bitmap: every dark
    stroke turns grey while the button face, the highlights and the frame's
    shadow (already at least this grey) stay as they are, so the whole
    picture reads as greyed, not as a speckled copy of itself."""
    return [[(128, 128, 128, 255)] * 8 for _ in range(8)]


def main():
    out_cursors = os.path.join(ROOT, "resources", "zuv", "cursors")
    out_icons = os.path.join(ROOT, "resources", "zuv", "icons")
    for name, (shape, hx, hy) in cursors().items():
        write_png(os.path.join(out_cursors, name + ".png"), 32, 32, cursor(shape))
        print("%s: hot spot %d, %d" % (name, hx, hy))
    for number, art in message_icons().items():
        write_png(os.path.join(out_icons, "iconup%d.png" % number), 32, 32, button(32, art, False))
        write_png(os.path.join(out_icons, "icondown%d.png" % number), 32, 32, button(32, art, True))
    for number, art in arrow_icons().items():
        write_png(os.path.join(out_icons, "iconup%d.png" % number), 24, 24, button(24, art, False))
        write_png(os.path.join(out_icons, "icondown%d.png" % number), 24, 24, button(24, art, True))
    write_png(os.path.join(out_icons, "disable_mask.png"), 8, 8, disable_mask())


if __name__ == "__main__":
    main()
