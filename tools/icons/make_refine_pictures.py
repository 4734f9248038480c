#!/usr/bin/env python3
"""Draws the four pictures of the 3D Mesh Refinement Options dialog, ICONUP245
to ICONUP248: one hexahedron seen from the front, the right and above, with
the edges its refinement adds on the three faces in sight. 245 vertical
column refinement (split in plan only: the top face in four, the sides
upright), 246 refinement to tetrahedra, fine (each face in eight triangles
about its centre), 247 retained element kinds (each face in four), 248
refinement to tetrahedra, coarse (one diagonal per face). PNG written by
hand with zlib. Run from the repository root; writes
resources/zuv/icons/iconup245.png to iconup248.png (icons.zrc names them).
"""
import struct
import zlib

WIDTH, HEIGHT = 84, 60
FACE = (192, 192, 192)
BLACK = (0, 0, 0)
TOP, FRONT, RIGHT = (232, 224, 176), (200, 184, 120), (160, 144, 88)

# Oblique view: x to the right, y into the picture (up and right), z up.
SIZE, DEPTH = 36.0, 30.0
ORIGIN = (12.0, 55.0)


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def project(x, y, z):
    return (ORIGIN[0] + SIZE * x + DEPTH * y * 0.7, ORIGIN[1] - SIZE * 0.75 * z - DEPTH * y * 0.5)


class Picture:
    def __init__(self):
        self.p = [[FACE for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.p[y][x] = c

    def line(self, a, b, c=BLACK):
        (x0, y0), (x1, y1) = project(*a), project(*b)
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def face(self, corners, c):
        pts = [project(*k) for k in corners]
        for y in range(HEIGHT):
            for x in range(WIDTH):
                px, py = x + 0.5, y + 0.5
                sides = []
                for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
                    sides.append((bx - ax) * (py - ay) - (by - ay) * (px - ax))
                if all(s >= 0 for s in sides) or all(s <= 0 for s in sides):
                    self.p[y][x] = c


# The three faces in sight, each as a map from face coordinates (u, v) in
# [0, 1] to the cube.
FACES = {
    "front": (lambda u, v: (u, 0.0, v), FRONT),
    "right": (lambda u, v: (1.0, u, v), RIGHT),
    "top": (lambda u, v: (u, v, 1.0), TOP),
}


def on_face(picture, name, a, b):
    f = FACES[name][0]
    picture.line(f(*a), f(*b))


def hexahedron(extra):
    pic = Picture()
    for name, (f, colour) in FACES.items():
        pic.face([f(0, 0), f(1, 0), f(1, 1), f(0, 1)], colour)
    for name in FACES:
        extra(pic, name)
    for name in FACES:
        for a, b in (((0, 0), (1, 0)), ((1, 0), (1, 1)), ((1, 1), (0, 1)), ((0, 1), (0, 0))):
            on_face(pic, name, a, b)
    return pic.p


def columns(pic, name):
    # In plan only: no edge across the height.
    on_face(pic, name, (0.5, 0), (0.5, 1))
    if name == "top":
        on_face(pic, name, (0, 0.5), (1, 0.5))


def fine_tets(pic, name):
    on_face(pic, name, (0.5, 0), (0.5, 1))
    on_face(pic, name, (0, 0.5), (1, 0.5))
    on_face(pic, name, (0, 0), (1, 1))
    on_face(pic, name, (1, 0), (0, 1))


def retain(pic, name):
    on_face(pic, name, (0.5, 0), (0.5, 1))
    on_face(pic, name, (0, 0.5), (1, 0.5))


def coarse_tets(pic, name):
    if name == "right":
        on_face(pic, name, (1, 0), (0, 1))
    else:
        on_face(pic, name, (0, 0), (1, 1))


def main():
    for n, extra in ((245, columns), (246, fine_tets), (247, retain), (248, coarse_tets)):
        with open("resources/zuv/icons/iconup%d.png" % n, "wb") as f:
            f.write(png(hexahedron(extra)))


if __name__ == "__main__":
    main()
