#!/usr/bin/env python3
"""Writes the bench table of docs/benchmarks.md from the JSON files of
tools/run-benches: per benchmark the median of its repetitions, the spread
(largest less smallest, as a share of the median), the target, the anchor
ratio (the counter vs_cgal, vs_gdal, vs_libtiff, vs_mesa, vs_gmsh, vs_embree or
vs_povray, ours over the
independent library on the same input) and the verdict. A target line may
give the largest ratio allowed in a fourth column; without one it is 1."""
import glob
import json
import os
import re
import statistics
import sys

# The anchor counters; the first a benchmark reports is its ratio.
ANCHORS = ('vs_cgal', 'vs_gdal', 'vs_libtiff', 'vs_mesa', 'vs_gmsh', 'vs_embree', 'vs_povray')

results, targets_file, cores = sys.argv[1], sys.argv[2], sys.argv[3]
targets = []
with open(targets_file) as f:
    for line in f:
        if not line.strip() or line.startswith('#'):
            continue
        fields = line.rstrip('\n').split('\t')
        pattern, seconds, note = fields[0], fields[1], fields[2] if len(fields) > 2 else ''
        ratio = float(fields[3]) if len(fields) > 3 and fields[3].strip() else None
        targets.append((re.compile(pattern), float(seconds), note, ratio))
loads = {}
path = os.path.join(results, 'loads.txt')
if os.path.exists(path):
    for line in open(path):
        parts = line.split()
        if len(parts) == 2:
            loads[parts[0]] = parts[1]

scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}
print('# Benchmarks')
print()
print('Written by `tools/run-benches` (Release build, each bench program alone, five repetitions). '
      f'Machine: {cores} cores; the load average when each program started is in the last column. '
      'Figures from a machine whose load was above 1 are not comparable.')
print()
print('| bench | median (s) | spread | target (s) | anchor ratio | verdict | load |')
print('|---|---|---|---|---|---|---|')
for name in sorted(glob.glob(os.path.join(results, '*.json'))):
    program = os.path.basename(name)[:-5]
    try:
        data = json.load(open(name))
    except (OSError, ValueError):
        print(f'| {program} | (no result) | | | | failed | {loads.get(program, "")} |')
        continue
    runs = {}
    for b in data.get('benchmarks', []):
        if b.get('run_type') == 'aggregate':
            continue
        key = b.get('run_name', b['name'])
        unit = scale.get(b.get('time_unit', 'ns'), 1e-9)
        ratio = next((b[name] for name in ANCHORS if name in b), None)
        runs.setdefault(key, []).append((b['real_time'] * unit, ratio))
    for key in sorted(runs):
        times = [t for t, _ in runs[key]]
        median = statistics.median(times)
        spread = (max(times) - min(times)) / median if median > 0 else 0.0
        ratios = [r for _, r in runs[key] if r is not None]
        ratio = f'{statistics.median(ratios):.2f}' if ratios else ''
        target = next(((s, n, r) for p, s, n, r in targets if p.search(key)), None)
        if target:
            limit = target[2] if target[2] is not None else 1.0
            met = median <= target[0] and (not ratios or statistics.median(ratios) <= limit)
            verdict = 'met' if met else 'missed'
            shown = f'{target[0]:g}'
        else:
            verdict, shown = '', ''
        print(f'| {program}: {key} | {median:.4g} | {100 * spread:.0f}% | {shown} | {ratio} | {verdict} | '
              f'{loads.get(program, "")} |')
