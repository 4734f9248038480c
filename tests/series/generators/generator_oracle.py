#!/usr/bin/env python3
"""The generators' curves computed independently with numpy, for the tests.
Each input line is a JSON case; each output line holds the case's x values,
then a line its y values, written with repr."""
import json
import sys

import numpy as np

TWO_PI, PI = 6.283185308, 3.141592654


def small(v):
    return np.where(np.abs(v) < 0.00001, 0.0, v)


def copies(x, y, count, dt, last_step):
    x, y = list(x), list(y)
    m = len(x)
    for _ in range(count):
        at = x[-1]
        for k in range(m):
            if k > 0:
                at += last_step if k + 1 == m else dt
            x.append(at)
            y.append(y[k])
    return x, y


def harmonic(c):
    period = c["choice"] == 0 and not c.get("converted", False)
    w = TWO_PI / c["frequency"] if period else c["frequency"]
    d = c["damping"] if c["damp"] else 0.0

    def value(t):
        return small(c["displacement"] + c["magnitude"] * np.exp(-d * t) * np.sin(w * t + c["phase"] * PI))

    cycle = TWO_PI / abs(w)
    dt = cycle / 4 / c["density"]
    n = int(4.0 * c["density"] * c["periods"] + 1.0)
    t = np.arange(n) * dt
    x, y = list(c["offset"] + t), list(value(t))
    last = c["offset"] + (n - 1) * dt
    end = c["offset"] + c["periods"] * cycle
    step = dt
    if abs(end - last) > 0.00001:
        step = end - last
        x.append(end)
        y.append(float(value(np.array([end - c["offset"]]))[0]))
    return copies(x, y, c["repetitions"], dt, step) if c["repeat"] else (x, y)


def growth_decay(c):
    dt = c["length"] / c["points"]
    t = np.arange(c["points"] + 1) * dt
    e = np.exp(-t / c["tau"])
    v = c["asymptote"] * (1.0 - e) if c["growth"] else c["asymptote"] * e
    x, y = list(c["offset"] + t), list(small(c["displacement"] + v))
    return copies(x, y, c["repetitions"], dt, dt) if c["repeat"] else (x, y)


for line in sys.stdin:
    if not line.strip():
        continue
    case = json.loads(line)
    x, y = harmonic(case) if case["kind"] == "harmonic" else growth_decay(case)
    print(" ".join(repr(float(v)) for v in x))
    print(" ".join(repr(float(v)) for v in y))
