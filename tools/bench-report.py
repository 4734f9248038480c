#!/usr/bin/env python3
"""Writes the bench table of docs/benchmarks.md from the JSON files of
tools/run-benches: per benchmark the median of its repetitions, the spread
(largest less smallest, as a share of the median), the target, the anchor
ratio (the counter vs_cgal, vs_gdal or vs_libtiff, ours over the
independent library on the same input; at most 1, or 1.5 for the 3D
Delaunay in list order and 1.3 for the TIFF read into texels) and the
verdict."""
import glob
import json
import os
import re
import statistics
import sys

results, targets_file, cores = sys.argv[1], sys.argv[2], sys.argv[3]
targets = []
with open(targets_file) as f:
    for line in f:
        if not line.strip() or line.startswith('#'):
            continue
        pattern, seconds, note = line.rstrip('\n').split('\t', 2)
        targets.append((re.compile(pattern), float(seconds), note))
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
        runs.setdefault(key, []).append((b['real_time'] * unit, b.get('vs_cgal', b.get('vs_gdal', b.get('vs_libtiff')))))
    for key in sorted(runs):
        times = [t for t, _ in runs[key]]
        median = statistics.median(times)
        spread = (max(times) - min(times)) / median if median > 0 else 0.0
        ratios = [r for _, r in runs[key] if r is not None]
        ratio = f'{statistics.median(ratios):.2f}' if ratios else ''
        target = next(((s, n) for p, s, n in targets if p.search(key)), None)
        if target:
            met = median <= target[0] and (not ratios or statistics.median(ratios) <= (1.5 if 'ListOrder' in key else 1.3 if 'IntoTexels' in key else 1.0))
            verdict = 'met' if met else 'missed'
            shown = f'{target[0]:g}'
        else:
            verdict, shown = '', ''
        print(f'| {program}: {key} | {median:.4g} | {100 * spread:.0f}% | {shown} | {ratio} | {verdict} | '
              f'{loads.get(program, "")} |')
