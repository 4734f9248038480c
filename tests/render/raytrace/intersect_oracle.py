"""Independent answers for random rays against triangles, parallelograms,
spheres and cylinders: the nearest boundary crossing found by numpy's
linear solver and polynomial roots, with the same distance floors and
parameter windows as the tracer.

Each input line is a shape and a ray; each output line is "miss",
"hit t u v" (u, v: barycentric weights of vertices 0 and 1, or the two
edge parameters; 0 0 for spheres and cylinders) or "near" when the answer
lies so close to a floor or window edge that rounding may decide it.
"""
import sys

import numpy as np

LOW, HIGH = -0.00001, 1.00001
MARGIN = 1e-7


def near(value, bound):
    return abs(value - bound) < MARGIN * max(1.0, abs(bound))


def plane_hit(corner, e1, e2, o, d, floor, triangle):
    m = np.column_stack([d, -e1, -e2])
    if abs(np.linalg.det(m)) < 1e-12:
        return "miss"
    t, a, b = np.linalg.solve(m, corner - o)
    if near(t, floor):
        return "near"
    if t < floor:
        return "miss"
    if triangle:
        u, v = 1.0 - a - b, a  # weights of vertex 0 and vertex 1
        checks = [(u, LOW), (u, HIGH), (v, LOW), (u + v, HIGH)]
        if any(near(x, bound) for x, bound in checks):
            return "near"
        inside = LOW <= u <= HIGH and v >= LOW and u + v <= HIGH
    else:
        u, v = a, b
        checks = [(u, LOW), (u, HIGH), (v, LOW), (v, HIGH)]
        if any(near(x, bound) for x, bound in checks):
            return "near"
        inside = LOW <= u <= HIGH and LOW <= v <= HIGH
    return "hit %.17g %.17g %.17g" % (t, u, v) if inside else "miss"


def sphere_hit(c, r, o, d):
    w = o - c
    disc = (d @ w) ** 2 - (d @ d) * (w @ w - r * r)
    if abs(disc) < 1e-6 * max(1.0, (d @ w) ** 2):
        return "near"  # a grazing ray: its double root is ill-conditioned
    roots = np.roots([d @ d, 2.0 * (d @ w), w @ w - r * r])
    real = sorted(x.real for x in roots if abs(x.imag) < 1e-9 * max(1.0, abs(x.real)))
    if len(real) == 0:
        disc = (d @ w) ** 2 - (d @ d) * (w @ w - r * r)
        return "near" if abs(disc) < 1e-6 else "miss"
    t = real[0]
    if near(t, 0.0001):
        return "near"
    return "hit %.17g 0 0" % t if t >= 0.0001 else "miss"


def cylinder_hit(capped, base, top, r, o, d):
    axis = top - base
    length2 = axis @ axis

    def radial(p):
        q = p - base
        q = q - (q @ axis) / length2 * axis
        return np.sqrt(q @ q)

    def along(p):  # 0 at the base plane, 1 at the top plane
        return ((p - base) @ axis) / length2

    candidates = []
    # The side: |(o + t d - base) across the axis|^2 = r^2.
    da = d - (d @ axis) / length2 * axis
    wa = (o - base) - ((o - base) @ axis) / length2 * axis
    coefficients = [da @ da, 2.0 * (da @ wa), wa @ wa - r * r]
    if coefficients[0] > 1e-14:
        disc = coefficients[1] ** 2 - 4.0 * coefficients[0] * coefficients[2]
        if abs(disc) < 1e-6 * max(1.0, coefficients[1] ** 2):
            return "near"
        for x in np.roots(coefficients):
            if abs(x.imag) < 1e-9 * max(1.0, abs(x.real)):
                t = x.real
                s = along(o + t * d)
                if near(s, 0.0) or near(s, 1.0):
                    return "near"
                if 0.0 < s < 1.0:
                    candidates.append(t)
    if capped and abs(d @ axis) > 1e-14:
        for plane in (base, top):
            t = ((plane - o) @ axis) / (d @ axis)
            rho = radial(o + t * d)
            if near(rho, r):
                return "near"
            if rho < r:
                candidates.append(t)
    if any(near(t, 0.001) or near(t, -0.00001) for t in candidates):
        return "near"
    ahead = sorted(t for t in candidates if t >= 0.001)
    return "hit %.17g 0 0" % ahead[0] if ahead else "miss"


def main():
    out = []
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split()
            kind, values = parts[0], np.array([float(x) for x in parts[1:]])
            o, d = values[-6:-3], values[-3:]
            if kind == "T":
                p0, p1, p2 = values[0:3], values[3:6], values[6:9]
                out.append(plane_hit(p0, p1 - p0, p2 - p0, o, d, 0.0001, True))
            elif kind == "P":
                out.append(plane_hit(values[0:3], values[3:6], values[6:9], o, d, 0.0001, False))
            elif kind == "S":
                out.append(sphere_hit(values[0:3], values[3], o, d))
            else:
                out.append(cylinder_hit(values[0] != 0, values[1:4], values[4:7], values[7], o, d))
    sys.stdout.write("\n".join(out) + "\n")


main()
