#!/usr/bin/env python3
"""Writes the bench table of docs/benchmarks.md from the JSON files of
tools/run-benches: per benchmark the median of its repetitions, the spread
(largest less smallest, as a share of the median), the target, the anchor
ratio (the first of the counters in ANCHORS a benchmark reports: ours over an
independent implementation of the same work on the same input, timed in the
same run), the verdict and the load average when its program started.

bench/targets.tsv gives per benchmark (the first regular expression that
matches its name) the target in seconds per iteration and, in a fourth
column, the largest anchor ratio allowed; a fifth says how many threads
each side of the ratio uses, as "ours/reference", each a number or "all"
(every CPU the run may use). A benchmark that reports the counters
"threads" and "ref_threads" is shown with those instead: they say what the
run really had. A ratio is only worth its name between sides on equal
cores, so every row with a ratio shows both counts. A row with a ratio limit is met
only when the ratio was measured and is within it ("no anchor" when the
bench ran without its anchor); a row without one shows any ratio reported
but does not judge it. A benchmark that failed or reported an error is
"failed", never met."""
import glob
import json
import os
import re
import statistics
import sys

# The anchor counters; the first a benchmark reports is its ratio.
ANCHORS = ('vs_cgal', 'vs_gstat', 'vs_gdal', 'vs_libtiff', 'vs_mesa', 'vs_gmsh', 'vs_embree', 'vs_povray', 'vs_povray_1t',
           'vs_libavcodec', 'vs_plain')

results, targets_file, cores = sys.argv[1], sys.argv[2], sys.argv[3]
# The CPUs the run was pinned to (a taskset list), or none.
pinned = sys.argv[4] if len(sys.argv) > 4 else ''
machine = sys.argv[5] if len(sys.argv) > 5 else cores


def threads_field(text, number):
    """ "ours/reference" of numbers or "all", or None when it is not that."""
    sides = text.strip().split('/')
    if len(sides) != 2 or not all(side == 'all' or side.isdigit() for side in sides):
        return None
    return tuple(side.strip() for side in sides)
targets = []
with open(targets_file) as f:
    for number, line in enumerate(f, 1):
        if not line.strip() or line.startswith('#'):
            continue
        fields = line.rstrip('\n').split('\t')
        try:
            pattern = re.compile(fields[0])
            # "-": no time target, the ratio is the target.
            seconds = None if fields[1].strip() == '-' else float(fields[1])
            note = fields[2] if len(fields) > 2 else ''
            ratio = float(fields[3]) if len(fields) > 3 and fields[3].strip() else None
        except (IndexError, ValueError, re.error) as e:
            sys.exit(f'{targets_file}:{number}: not a target line ({e})')
        if seconds is None and ratio is None:
            sys.exit(f'{targets_file}:{number}: neither a time nor a ratio limit')
        threads = None
        if len(fields) > 4 and fields[4].strip():
            threads = threads_field(fields[4], number)
            if threads is None:
                sys.exit(f'{targets_file}:{number}: the threads column is "ours/reference" (numbers or "all")')
        targets.append((pattern, seconds, note, ratio, threads))
loads = {}
path = os.path.join(results, 'loads.txt')
if os.path.exists(path):
    for line in open(path):
        parts = line.split()
        if len(parts) == 2:
            loads[parts[0]] = parts[1]

scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}
where = (f'pinned to CPUs {pinned} ({cores} of the machine\'s {machine} cores): "all" threads are {cores}'
         if pinned else f'{cores} cores')
print('# Benchmarks')
print()
print('Written by `tools/run-benches` (Release build, each bench program alone, five repetitions). '
      f'Machine: {where}; the load average when each program started is in the last column. '
      'Figures from a machine whose load was above 1 are not comparable.')
print()
print('The targets come from `bench/targets.tsv`: seconds per iteration of the benchmark (a rate or a time '
      'per item is turned into the time of one iteration there), and where the target is a ratio to an '
      'independent implementation timed in the same run, the largest ratio allowed (shown after the '
      'measured one; "ratio only" where that ratio is the whole target). "no anchor": '
      'the bench was built or run without the implementation it is measured against, so its ratio '
      'target is not shown met. "threads" gives, for every row with a ratio, the threads our side used '
      'and the threads the other side used ("ours / reference"): a ratio is held at equal cores, one '
      'worker against a one-thread reference, or our workers against the reference\'s own parallel mode '
      'on the same cores.')
print()
matched = set()
print('| bench | median (s) | spread | target (s) | anchor ratio | threads | verdict | load |')
print('|---|---|---|---|---|---|---|---|')
for name in sorted(glob.glob(os.path.join(results, '*.json'))):
    program = os.path.basename(name)[:-5]
    load = loads.get(program, '')
    try:
        with open(name) as f:
            data = json.load(f)
    except (OSError, ValueError):
        print(f'| {program} | (no result) | | | | | failed | {load} |')
        continue
    runs, failed = {}, {}
    for b in data.get('benchmarks', []):
        if b.get('run_type') == 'aggregate':
            continue
        key = b.get('run_name', b['name'])
        if b.get('error_occurred'):
            failed[key] = b.get('error_message', 'error')
            continue
        unit = scale.get(b.get('time_unit', 'ns'), 1e-9)
        ratio = next((b[anchor] for anchor in ANCHORS if anchor in b), None)
        counted = (b.get('threads'), b.get('ref_threads'))
        runs.setdefault(key, []).append((b['real_time'] * unit, ratio, counted))
    for key in sorted(failed):
        if key not in runs:
            message = failed[key].replace('|', '/')
            print(f'| {program}: {key} | ({message}) | | | | | failed | {load} |')
    for key in sorted(runs):
        times = [t for t, _, _ in runs[key]]
        median = statistics.median(times)
        spread = (max(times) - min(times)) / median if median > 0 else 0.0
        ratios = [r for _, r, _ in runs[key] if r is not None]
        measured = statistics.median(ratios) if ratios else None
        index = next((i for i, target in enumerate(targets) if target[0].search(key)), None)
        target = None if index is None else targets[index][1:]
        if index is not None:
            matched.add(index)
        limit = target[2] if target else None
        ratio = f'{measured:.2f}' if measured is not None else ''
        if limit is not None:
            ratio = f'{ratio or "-"} (<= {limit:g})'
        if key in failed:
            verdict = 'failed'
        elif not target:
            verdict = ''
        elif limit is not None and measured is None:
            verdict = 'no anchor'
        else:
            in_time = target[0] is None or median <= target[0]
            met = median > 0 and in_time and (limit is None or measured <= limit)
            verdict = 'met' if met else 'missed'
        shown = '' if not target else 'ratio only' if target[0] is None else f'{target[0]:g}'
        threads = ''
        if ratio:
            counted = [c for _, _, c in runs[key] if c[0] is not None and c[1] is not None]
            declared = target[3] if target else None
            if counted:
                threads = f'{counted[0][0]:g} / {counted[0][1]:g}'
            elif declared:
                threads = ' / '.join(cores if side == 'all' else side for side in declared)
            else:
                threads = 'not said'
        print(f'| {program}: {key} | {median:.4g} | {100 * spread:.0f}% | {shown} | {ratio} | {threads} | {verdict} '
              f'| {load} |')
unmeasured = [targets[i] for i in range(len(targets)) if i not in matched]
if unmeasured:
    print()
    print('Targets that no benchmark of this run measured (its program failed, was left out, or the row '
          'no longer matches a benchmark):')
    print()
    for pattern, _, note, _, _ in unmeasured:
        print(f'- `{pattern.pattern}`: {note}')
