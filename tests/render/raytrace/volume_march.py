"""An independent volume march (plain Python) for the tracer's tests.

Reads a grid, a transfer table and rays with what the tracer gave for each
(whether the ray entered, and the four bytes of colour and opacity), works
the same rays out here from the rules of the volume primitive, and prints
one line per ray whose bytes differ by more than one, then a summary line
"rays N differ M".
"""
import math
import sys



def read(path):
    words = open(path).read().split()
    at = 0

    def take(n, kind=float):
        nonlocal at
        out = [kind(w) for w in words[at:at + n]]
        at += n
        return out

    nx, ny, nz = take(3, int)
    xs, ys, zs = take(nx), take(ny), take(nz)
    values = take(nx * ny * nz)  # x fastest
    states = take(nx * ny * nz, int)
    (count,) = take(1, int)
    flat = take(5 * count)
    table = [flat[5 * i:5 * i + 5] for i in range(count)]  # value, opacity, r, g, b
    (method,) = take(1, int)
    density, br, bg, bb = take(4)
    (rays,) = take(1, int)
    cases = [take(16) for _ in range(rays)]
    return dict(n=(nx, ny, nz), axes=(xs, ys, zs), values=values, states=states, table=table,
                method=method, density=density, background=[br, bg, bb], cases=cases)


def node(g, i, j, k):
    nx, ny, _ = g["n"]
    return i + nx * (j + ny * k)


def lookup(table, value):
    v = [row[0] for row in table]
    n = len(v)
    if value > v[n - 1]:
        return table[n - 1][2:5], table[n - 1][1]
    if value < v[0] or n == 1:
        return table[0][2:5], table[0][1]
    lo, hi = 0, n - 1
    while hi - lo > 1:
        mid = (hi + lo) // 2
        if value <= v[mid]:
            hi = mid
        else:
            lo = mid
    f = 0.0 if v[hi] == v[lo] else (value - v[lo]) / (v[hi] - v[lo])
    color = [table[lo][2 + a] * (1 - f) + table[hi][2 + a] * f for a in range(3)]
    return color, table[lo][1] * (1 - f) + table[hi][1] * f


def frac(x, a, b):
    return 0.0 if a == b else (x - a) / (b - a)


def cell_value(g, c, p):
    xs, ys, zs = g["axes"]
    i, j, k = c
    f = [frac(p[0], xs[i], xs[i + 1]), frac(p[1], ys[j], ys[j + 1]), frac(p[2], zs[k], zs[k + 1])]
    w = [[1 - f[a], f[a]] for a in range(3)]
    total = 0.0
    for dk in (0, 1):
        for dj in (0, 1):
            for di in (0, 1):
                total += g["values"][node(g, i + di, j + dj, k + dk)] * w[0][di] * w[1][dj] * w[2][dk]
    return total


def face_value(g, c, face, p):
    # The face is a plane of the cell: interpolating in the cell with the
    # face's own axis fixed at that plane gives the bilinear face value.
    axis, high = face // 2, face % 2
    q = list(p)
    plane = g["axes"][axis][c[axis] + high]
    q[axis] = plane
    return cell_value(g, c, q)


def locate(g, face, p):
    cell = []
    for a in range(3):
        axis = g["axes"][a]
        if face == 2 * a:
            cell.append(0)
        elif face == 2 * a + 1:
            cell.append(len(axis) - 2)
        else:
            lo, hi = 0, len(axis) - 1
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if axis[mid] >= p[a]:
                    hi = mid
                else:
                    lo = mid
            cell.append(lo)
    return cell


def enter(g, o, d):
    lo = [ax[0] for ax in g["axes"]]
    hi = [ax[-1] for ax in g["axes"]]
    cls = [0 if o[a] < lo[a] else (2 if o[a] > hi[a] else 1) for a in range(3)]
    if cls == [1, 1, 1]:
        return list(o), -1
    ts = []
    for a in range(3):
        if cls[a] != 1 and d[a] != 0:
            ts.append(((lo[a] if cls[a] == 0 else hi[a]) - o[a]) / d[a])
        else:
            ts.append(-1.0)
    axis = max(range(3), key=lambda a: (ts[a], a))
    t = ts[axis]
    if t < 0:
        return None, None
    p = [o[a] + t * d[a] for a in range(3)]
    p[axis] = lo[axis] if cls[axis] == 0 else hi[axis]
    if any(p[a] < lo[a] or p[a] > hi[a] for a in range(3)):
        return None, None
    return p, 2 * axis + (0 if cls[axis] == 0 else 1)


class Gather:
    def __init__(self):
        self.color = [0.0, 0.0, 0.0]
        self.opacity = 0.0
        self.largest = 0.0


def piece(g, gather, q, c0, o0, r, c1, o1):
    length = math.dist(r, q)
    L = length * 0.5 / g["density"]
    alpha = (o0 + o1) * L
    add = [((c0[a] * o1 + c1[a] * o0) * 0.5 + c1[a] * o1 + c0[a] * o0) * L * 2.0 / 3.0 for a in range(3)]
    if gather.opacity + alpha > 1.0:
        s = (1.0 - gather.opacity) / alpha
        alpha *= s
        add = [x * s for x in add]
    gather.opacity += alpha
    gather.color = [gather.color[a] + add[a] for a in range(3)]


def largest(g, gather, value):
    if value > gather.largest:
        gather.largest = value
        gather.color = list(lookup(g["table"], value)[0])


def integrate(g, gather, p0, s, p1, e):
    table = g["table"]
    c0, o0 = lookup(table, s)
    q = list(p0)
    order = range(len(table)) if s < e else range(len(table) - 1, -1, -1)
    for i in order:
        v = table[i][0]
        if not (s < v < e or e < v < s):
            continue
        if g["method"] == 1:
            if gather.opacity >= 0.99:
                break
            r = [p0[a] + (p1[a] - p0[a]) * abs(v - s) / abs(e - s) for a in range(3)]
            c1, o1 = lookup(table, v)
            piece(g, gather, q, c0, o0, r, c1, o1)
            q, c0, o0 = r, c1, o1
        else:
            largest(g, gather, v)
    if g["method"] == 1 and gather.opacity < 0.99:
        c1, o1 = lookup(table, e)
        piece(g, gather, q, c0, o0, p1, c1, o1)
    elif g["method"] == 2:
        largest(g, gather, s)
        largest(g, gather, e)


def march(g, o, d, surface, distance, hit_point):
    p0, face = enter(g, o, d)
    if p0 is None:
        return None
    axes = g["axes"]
    diag = math.dist([ax[0] for ax in axes], [ax[-1] for ax in axes])
    D = [c * diag for c in d]
    t_end = 1.0
    if surface:
        t_end = math.dist(hit_point, p0) / math.hypot(*D)
    cell = locate(g, face, p0)
    n = [len(ax) for ax in axes]
    step = [1 if D[a] > 0 else (-1 if D[a] < 0 else 0) for a in range(3)]

    def plane(a):
        if step[a] > 0:
            return (axes[a][cell[a] + 1] - p0[a]) / D[a]
        if step[a] < 0:
            return (axes[a][cell[a]] - p0[a]) / D[a]
        return sys.float_info.max

    t_max = [plane(a) for a in range(3)]
    start_value = face_value(g, cell, face, p0) if face >= 0 else cell_value(g, cell, p0)
    seg = list(p0)
    stale = False
    gather = Gather()
    done = False
    while not done:
        if t_max[0] < t_max[1] and t_max[0] < t_max[2]:
            a = 0
        elif t_max[1] < t_max[2]:
            a = 1
        else:
            a = 2
        t = t_max[a]
        leaving = list(cell)
        nxt = cell[a] + step[a]
        if step[a] == 0 or nxt < 0 or nxt > n[a] - 2:
            done = True
        state = g["states"][node(g, *leaving)]
        drawn = state != 0
        if t_end < t:
            end = [p0[b] + t_end * D[b] for b in range(3)]
            done = True
            end_value = cell_value(g, leaving, end) if drawn else 0.0
        else:
            end = [p0[b] + t * D[b] for b in range(3)]
            end_value = face_value(g, leaving, 2 * a + (1 if step[a] > 0 else 0), end) if drawn else 0.0
        if drawn:
            if stale:
                start_value = cell_value(g, leaving, seg)
            stale = False
            integrate(g, gather, seg, start_value, end, end_value)
            if gather.opacity > 0.99999999:
                done = True
            start_value = end_value
        else:
            stale = True
        seg = end
        if not done:
            cell[a] = nxt
            t_max[a] = plane(a)
    color = gather.color
    top = max(color)
    if top > 1:
        color = [c / top for c in color]
    if gather.opacity < 0.999 and distance < 0:
        color = [color[a] + (1 - gather.opacity) * g["background"][a] for a in range(3)]
    color = [min(1.0, max(0.0, c)) for c in color]
    opacity = 255 if gather.opacity >= 1 else int(255 * gather.opacity)
    return [int(255 * c) for c in color] + [opacity]


def main():
    g = read(sys.argv[1])
    differ = 0
    for number, case in enumerate(g["cases"]):
        o, d = case[0:3], case[3:6]
        surface, distance = case[6] != 0, case[7]
        hit_point = case[8:11]
        entered = int(case[11])
        got = [int(x) for x in case[12:16]]
        mine = march(g, o, d, surface, distance, hit_point)
        if mine is None or not entered:
            if (mine is None) != (not entered):
                differ += 1
                print("ray", number, "entered", entered, "here", mine is not None)
            continue
        if any(abs(a - b) > 1 for a, b in zip(mine, got)):
            differ += 1
            print(f"ray {number} tracer {got} here {mine}")
    print("rays", len(g["cases"]), "differ", differ)


if __name__ == "__main__":
    main()
