"""Brute-force colours of probe pixels of a traced picture (numpy).

Reads the primitives with their surface attributes, one directional light,
the ambient light and, for each probe pixel, its four corner rays with the
primitive the tracer says each hit and the picture's bytes there. Every ray
is cast against every primitive; a pixel whose corners all hit that one
primitive and agree on the shadow is lit by Phong terms quantised to bytes
as the samples keep them, averaged, and compared with the picture's bytes.
Prints "probes N compared M hits-differ H colours-differ C worst W".
"""
import sys

import numpy as np

FLOOR = 0.0001
WINDOW = 1.00001


def dot(a, b):
    return np.sum(a * b, axis=-1)


def hit_sphere(p, o, d):
    w = o - p["c"]
    a, b = dot(d, d), dot(d, w)
    q = b * b - (dot(w, w) - p["r"] ** 2) * a
    ok = q >= 0
    r = np.sqrt(np.where(ok, q, 0.0))
    t0, t1 = (-b - r) / a, (-b + r) / a
    t = np.where(t0 >= FLOOR, t0, t1)
    ok &= t >= FLOOR
    x = o + d * t[:, None]
    return np.where(ok, t, np.inf), (x - p["c"]) / p["r"]


def hit_plane_param(a, e1, e2, o, d):
    n = np.cross(e1, e2)
    n = n / np.linalg.norm(n)
    k = dot(d, n)
    with np.errstate(divide="ignore", invalid="ignore"):
        t = dot(a - o, n) / k
    x = o + d * t[:, None]
    r = x - a
    g11, g12, g22 = e1 @ e1, e1 @ e2, e2 @ e2
    det = g11 * g22 - g12 * g12
    s = (r @ e1 * g22 - r @ e2 * g12) / det
    u = (r @ e2 * g11 - r @ e1 * g12) / det
    return t, s, u, n


def hit_quad(p, o, d):
    t, s, u, n = hit_plane_param(p["a"], p["e1"], p["e2"], o, d)
    ok = (t >= FLOOR) & (s >= -0.00001) & (s <= WINDOW) & (u >= -0.00001) & (u <= WINDOW)
    return np.where(ok, t, np.inf), np.broadcast_to(n, o.shape)


def hit_tri(p, o, d):
    v0, v1, v2 = p["v"]
    t, s, u, n = hit_plane_param(v0, v1 - v0, v2 - v0, o, d)
    ok = (t >= FLOOR) & (s >= -0.00001) & (u >= -0.00001) & (s + u <= WINDOW)
    b0 = 1 - s - u
    nn = b0[:, None] * p["n"][0] + s[:, None] * p["n"][1] + u[:, None] * p["n"][2]
    nn = nn / np.linalg.norm(nn, axis=1)[:, None]
    return np.where(ok, t, np.inf), nn


def hit_cylinder(p, o, d):
    base, axis, r = p["b"], p["t"] - p["b"], p["r"]
    h = np.linalg.norm(axis)
    ax = axis / h
    w = o - base
    dw, ww = dot(d, ax), dot(w, ax)
    dp, wp = d - dw[:, None] * ax, w - ww[:, None] * ax
    a, b, c = dot(dp, dp), dot(dp, wp), dot(wp, wp) - r * r
    q = b * b - a * c
    best = np.full(len(o), np.inf)
    normal = np.zeros_like(o)
    with np.errstate(divide="ignore", invalid="ignore"):
        for sign in (-1.0, 1.0):
            t = (-b + sign * np.sqrt(np.where(q >= 0, q, 0.0))) / a
            z = ww + t * dw
            ok = (q >= 0) & (a > 0) & (t >= 0.001) & (z >= 0) & (z <= h) & (t < best)
            x = w + d * t[:, None]
            radial = x - dot(x, ax)[:, None] * ax
            best = np.where(ok, t, best)
            normal = np.where(ok[:, None], radial / r, normal)
        if p["capped"]:
            for level, outward in ((0.0, -1.0), (h, 1.0)):
                t = (level - ww) / dw
                x = w + d * t[:, None]
                radial = x - dot(x, ax)[:, None] * ax
                ok = (t >= 0.001) & (dot(radial, radial) <= r * r) & (t < best)
                best = np.where(ok, t, best)
                normal = np.where(ok[:, None], outward * ax, normal)
    return best, normal


HITS = {"sphere": hit_sphere, "quad": hit_quad, "tri": hit_tri, "cyl": hit_cylinder}


def cast(prims, o, d, skip=None):
    best = np.full(len(o), np.inf)
    which = np.full(len(o), -1)
    normal = np.zeros_like(o)
    for i, p in enumerate(prims):
        t, n = HITS[p["kind"]](p, o, d)
        if skip is not None:
            t = np.where(skip == i, np.inf, t)
        closer = t < best
        best = np.where(closer, t, best)
        which = np.where(closer, i, which)
        normal = np.where(closer[:, None], n, normal)
    return best, which, normal


def main():
    prims, probes = [], []
    light = ambient = None
    for line in open(sys.argv[1]):
        f = line.split()
        if not f:
            continue
        tag, v = f[0], [float(x) for x in f[1:]]
        attrs = lambda rest: dict(color=np.array(rest[0:3]), ka=rest[3], kd=rest[4], ks=rest[5], exp=rest[6])
        if tag == "sphere":
            prims.append(dict(kind=tag, c=np.array(v[0:3]), r=v[3], **attrs(v[4:])))
        elif tag == "quad":
            prims.append(dict(kind=tag, a=np.array(v[0:3]), e1=np.array(v[3:6]), e2=np.array(v[6:9]), **attrs(v[9:])))
        elif tag == "cyl":
            prims.append(dict(kind=tag, capped=v[0] != 0, b=np.array(v[1:4]), t=np.array(v[4:7]), r=v[7],
                              **attrs(v[8:])))
        elif tag == "tri":
            pts = np.array(v[0:18]).reshape(6, 3)
            prims.append(dict(kind=tag, v=pts[0:3], n=pts[3:6], **attrs(v[18:])))
        elif tag == "light":
            light = dict(L=np.array(v[0:3]), color=np.array(v[3:6]), intensity=v[6])
        elif tag == "ambient":
            ambient = v[0]
        elif tag == "probe":
            probes.append(v)
    P = np.array(probes)
    n = len(P)
    rays = P[:, 5:].reshape(n, 4, 7)
    o = rays[:, :, 0:3].reshape(-1, 3)
    d = rays[:, :, 3:6].reshape(-1, 3)
    ours = rays[:, :, 6].reshape(-1).astype(int)
    t, which, normal = cast(prims, o, d)
    x = o + d * t[:, None]
    L = np.broadcast_to(light["L"], x.shape)
    st, _, _ = cast(prims, x, L, skip=which)
    lit = ~np.isfinite(st)
    IN, LN = dot(d, normal), dot(L, normal)
    facing = ~(((IN < 0) & (LN < 0)) | ((IN > 0) & (LN > 0)))
    R = d - 2 * IN[:, None] * normal
    LR = dot(L, R)
    kd = np.array([prims[w]["kd"] if w >= 0 else 0.0 for w in which])
    ks = np.array([prims[w]["ks"] if w >= 0 else 0.0 for w in which])
    ex = np.array([prims[w]["exp"] if w >= 0 else 1.0 for w in which])
    C = np.array([prims[w]["color"] if w >= 0 else np.zeros(3) for w in which])
    ka = np.array([prims[w]["ka"] if w >= 0 else 0.0 for w in which])
    on = (lit & facing)[:, None]
    diffuse = np.abs(LN)[:, None] * kd[:, None] * light["color"] * light["intensity"]
    spec = np.where(LR > 0, np.power(np.maximum(LR, 0), ex) * ks, 0.0)[:, None] * light["color"] * light["intensity"]
    Db = np.where(on, np.minimum(255, np.trunc(255 * diffuse)), 0) / 255
    Sb = np.where(on, np.minimum(255, np.trunc(255 * spec)), 0) / 255
    local = C * (ka[:, None] * ambient + Db) + Sb
    which4, lit4, local4 = which.reshape(n, 4), lit.reshape(n, 4), local.reshape(n, 4, 3)
    agree = np.all(which4 == ours.reshape(n, 4), axis=1)
    single = agree & np.all(which4 == which4[:, :1], axis=1) & np.all(lit4 == lit4[:, :1], axis=1) & (which4[:, 0] >= 0)
    colour = np.clip(local4.mean(axis=1), 0, 1)
    expect = np.where(colour >= 1, 255, np.trunc(colour * 255))
    got = P[:, 2:5]
    diff = np.abs(expect - got)[single]
    worst = diff.max() if len(diff) else 0
    print("probes", n, "compared", int(single.sum()), "hits-differ", int((~agree).sum()), "colours-differ",
          int((diff > 1).any(axis=1).sum()), "worst", int(worst))
    bad = np.nonzero(single & (np.abs(expect - got) > 1).any(axis=1))[0]
    for i in bad[:12]:
        print("pixel", int(P[i, 0]), int(P[i, 1]), prims[which4[i, 0]]["kind"], "lit", bool(lit4[i, 0]),
              "expect", expect[i].astype(int).tolist(), "got", got[i].astype(int).tolist())



if __name__ == "__main__":
    main()
