#!/usr/bin/env python3
"""Draws the 13 fill patterns "CUSTOMBRUSH0" to "CUSTOMBRUSH12" as 8 x 8 PNG
files beside this script. A '#' is a pattern pixel (drawn black: the drawing
layer paints it in the current colour), a '.' a background pixel (white).

Run it again after changing a pattern; the PNG files are committed."""

import os
import struct
import zlib

PATTERNS = [
    # 0: sparse dots
    ["#.......", "........", "........", "........",
     "....#...", "........", "........", "........"],
    # 1: dense dots
    ["#...#...", "........", "..#...#.", "........",
     "#...#...", "........", "..#...#.", "........"],
    # 2: half-tone checkerboard
    ["#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
     "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"],
    # 3: bricks
    ["########", "#.......", "#.......", "#.......",
     "########", "....#...", "....#...", "....#..."],
    # 4: dashes
    ["###.....", "........", "....###.", "........",
     "###.....", "........", "....###.", "........"],
    # 5: basket weave
    ["####....", "#..#....", "####....", "....####",
     "....#..#", "....####", "####....", "........"],
    # 6: small crosses
    ["..#.....", ".###....", "..#.....", "........",
     "......#.", ".....###", "......#.", "........"],
    # 7: rings
    ["..###...", ".#...#..", "#.....#.", "#.....#.",
     "#.....#.", ".#...#..", "..###...", "........"],
    # 8: broad diagonal stripes
    ["##....##", "###....#", "####....", ".####...",
     "..####..", "...####.", "....####", "#....###"],
    # 9: vertical zig-zag
    ["#.......", ".#......", "..#.....", ".#......",
     "#.......", ".#......", "..#.....", ".#......"],
    # 10: waves
    ["#.......", ".#.....#", "..#...#.", "...#.#..",
     "....#...", "........", "........", "........"],
    # 11: open squares
    ["#####...", "#...#...", "#...#...", "#####...",
     "........", "........", "........", "........"],
    # 12: diamond lattice
    ["...#....", "..#.#...", ".#...#..", "#.....#.",
     ".#...#..", "..#.#...", "...#....", "........"],
]


def png(rows):
    """An 8-bit greyscale PNG of the rows ('#' black, '.' white)."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(0 if c == "#" else 255 for c in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for n, rows in enumerate(PATTERNS):
        assert len(rows) == 8 and all(len(r) == 8 for r in rows), n
        with open(os.path.join(here, "custombrush%d.png" % n), "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()
