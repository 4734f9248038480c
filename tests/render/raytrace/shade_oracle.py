"""An independent ray tracer for the tracer's shading tests (plain Python).

Reads primitives with their surface attributes, the lights, the options and
rays with the colour the tracer gave each; traces every ray again by testing
every primitive and shading by the rules of the tracer (local Phong light
with shadow rays, then reflected and refracted rays to the depth limit);
prints one line per ray whose colour differs by more than 1e-9, then
"rays N differ M".
"""
import math
import sys

BIG = sys.float_info.max


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def add(a, b, s=1.0):
    return [a[i] + s * b[i] for i in range(3)]


def unit(a):
    n = math.sqrt(dot(a, a))
    return [x / n for x in a] if n > 0 else [0.0, 0.0, 0.0]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def hit_prim(p, o, d):
    """Distance, point and normal of a hit at or beyond the floor, or None."""
    kind = p["kind"]
    if kind == "sphere":
        w = sub(o, p["c"])
        a, b = dot(d, d), dot(d, w)
        q = b * b - (dot(w, w) - p["r"] ** 2) * a
        if q < 0 or a == 0:
            return None
        t = (-b - math.sqrt(q)) / a
        if t < 0.0001:
            return None
        x = add(o, d, t)
        return t, x, [(x[i] - p["c"][i]) / p["r"] for i in range(3)]
    if kind in ("tri", "quad"):
        a = p["v"][0]
        e1, e2 = sub(p["v"][1], a), sub(p["v"][2], a)
        n = unit(cross(e1, e2))
        k = dot(n, d)
        if k == 0:
            return None
        t = dot(sub(a, o), n) / k
        if t < 0.0001:
            return None
        x = add(o, d, t)
        # Parameters along the two edges by least squares on the plane.
        r = sub(x, a)
        g11, g12, g22 = dot(e1, e1), dot(e1, e2), dot(e2, e2)
        det = g11 * g22 - g12 * g12
        s = (dot(r, e1) * g22 - dot(r, e2) * g12) / det
        u = (dot(r, e2) * g11 - dot(r, e1) * g12) / det
        lo, hi = -0.00001, 1.00001
        inside = (lo <= s <= hi and lo <= u <= hi) if kind == "quad" else (s >= lo and u >= lo and s + u <= hi)
        if not inside:
            return None
        return t, x, n
    return None


def cast(scene, o, d, depth, skip):
    best = None
    for i, p in enumerate(scene["prims"]):
        if i == skip or (depth == 0 and p["transparency"] > 0):
            continue
        h = hit_prim(p, o, d)
        if h and (best is None or h[0] <= best[0]):
            best = (h[0], i, h[1], h[2])
    return best


def refract(I, N, index):
    c = dot(I, N)
    side = 1.0
    if c >= 0:
        eta = index
        side = -1.0
    else:
        if abs(index) < 0.0001:
            return None
        eta = 1.0 / index
        c = -c
    k = 1 - eta * eta * (1 - c * c)
    if k < 0:
        return None
    return unit([eta * I[i] + side * (eta * c - math.sqrt(k)) * N[i] for i in range(3)])


def trace(scene, o, d, depth, skip):
    h = cast(scene, o, d, depth, skip)
    if h is None:
        return None, scene["background"]
    t, i, x, n = h
    p = scene["prims"][i]
    C = p["color"]
    R = sub(d, [2 * dot(d, n) * c for c in n])
    opaque = p["transparency"] < 0.001
    total = [0.0, 0.0, 0.0]
    for light in scene["lights"]:
        L = sub(light["pos"], x)
        dist = math.sqrt(dot(L, L))
        L = unit(L)
        IN, LN = dot(d, n), dot(L, n)
        if opaque and ((IN < 0 and LN < 0) or (IN > 0 and LN > 0)):
            continue
        if scene["shadows"]:
            s = cast(scene, x, L, 0, i)
            if s is not None and 0 < s[0] < dist:
                continue
        diffuse = abs(LN) * p["diffuse"]
        LR = dot(L, R)
        spec = LR ** p["exp"] * p["specular"] if LR > 0 else 0.0
        for a in range(3):
            total[a] += light["intensity"] * light["color"][a] * (C[a] * diffuse + spec)
    local = [C[a] * scene["ambient"] * p["ambient"] + total[a] for a in range(3)]
    r, tr = p["reflectivity"], p["transparency"]
    reflect = scene["reflections"] and r > 0.001
    transmit = scene["transparency"] and tr > 0.001
    if (not reflect and not transmit) or depth >= scene["maxDepth"]:
        return t, local
    internal = False
    if transmit:
        T = refract(d, n, p["index"])
        internal = T is None
        if not internal:
            tt, transmitted = trace(scene, x, T, depth + 1, i)
            if tt is None:
                transmit = False
    if reflect:
        rt, reflected = trace(scene, x, R, depth + 1, i)
        if rt is None:
            reflect = False
    out = []
    for a in range(3):
        if internal:
            out.append((1 - 2 * r) * local[a] + 2 * r * reflected[a] if reflect else local[a])
        elif transmit and reflect:
            out.append(r * reflected[a] + tr * transmitted[a] + (1 - r - tr) * local[a])
        elif transmit:
            out.append(tr * transmitted[a] + (1 - tr) * local[a])
        elif reflect:
            out.append(r * reflected[a] + (1 - r) * local[a])
        else:
            out.append(local[a])
    return t, out


def main():
    rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
    scene = {"prims": [], "lights": []}
    rays = []
    for row in rows:
        tag, v = row[0], [float(x) for x in row[1:]]
        if tag in ("tri", "quad", "sphere"):
            if tag == "sphere":
                p = {"kind": tag, "c": v[0:3], "r": v[3]}
                v = v[4:]
            else:
                p = {"kind": tag, "v": [v[0:3], v[3:6], v[6:9]]}
                v = v[9:]
            keys = ["ambient", "diffuse", "specular", "exp", "reflectivity", "transparency", "index"]
            p["color"] = v[0:3]
            p.update(dict(zip(keys, v[3:])))
            scene["prims"].append(p)
        elif tag == "light":
            scene["lights"].append({"pos": v[0:3], "color": v[3:6], "intensity": v[6]})
        elif tag == "options":
            scene.update(ambient=v[0], shadows=v[1] != 0, reflections=v[2] != 0, transparency=v[3] != 0,
                         maxDepth=int(v[4]), background=v[5:8])
        elif tag == "ray":
            rays.append(v)
    differ = 0
    for number, v in enumerate(rays):
        t, color = trace(scene, v[0:3], v[3:6], 1, -1)
        got = v[6:9]
        if max(abs(color[a] - got[a]) for a in range(3)) > 1e-9:
            differ += 1
            if differ <= 20:
                print(f"ray {number} tracer {got} here {color}")
    print("rays", len(rays), "differ", differ)


if __name__ == "__main__":
    main()
