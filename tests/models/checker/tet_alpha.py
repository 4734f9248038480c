#!/usr/bin/env python3
"""Alpha ratios of tetrahedra, worked out apart from the program.

Reads lines of twelve numbers (x y z of four corners) and prints, a line per
tetrahedron, "above", "below" or "near" for its ratio against the limit:
the mean edge length cubed over the volume, divided by 8.47967; a
tetrahedron of no volume is above. "near" is within 1e-9 of the limit.
"""
import sys

import numpy as np


def main(path, limit):
    p = np.loadtxt(path, ndmin=2).reshape(-1, 4, 3)
    pairs = [(0, 1), (0, 2), (0, 3), (1, 2), (1, 3), (2, 3)]
    mean = sum(np.linalg.norm(p[:, a] - p[:, b], axis=1) for a, b in pairs) / 6.0
    volume = np.abs(np.linalg.det(p[:, 1:] - p[:, :1])) / 6.0
    with np.errstate(divide="ignore", invalid="ignore"):
        alpha = np.where(volume > 0.0, mean ** 3 / volume / 8.47967, np.inf)
    for a in alpha:
        print("near" if abs(a - limit) < 1e-9 else ("above" if a > limit else "below"))


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]))
