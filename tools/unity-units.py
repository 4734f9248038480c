#!/usr/bin/env python3
"""Writes cmake/zuvcore-units.txt: which of the library's files compile
together as one unit.

Reads the objects of a Debug build made file by file (tools/unity-units
makes one), where every file-scope function, variable and constant is
emitted with the file it was declared in. Two files may share a unit only
if neither declares at file scope a name the other declares or uses (the
compiler would either refuse the unit or, worse, let a call find the other
file's overload), if both have the same using-directives at file scope, and
if neither defines macros. Files of one tier go together across its
folders, in path order, at most UNIT_SIZE to a unit and at most UNIT_LINES
lines of source: a unit never spans two tiers, each being a library of its
own, and a unit much longer than the others would hold up the end of a
build on many processors.

usage: unity-units.py CHECKOUT BUILD_DIR [UNIT_SIZE [UNIT_LINES]]
"""
import collections
import json
import concurrent.futures
import os
import re
import subprocess
import sys

root, build = sys.argv[1], sys.argv[2]
# Each tier's objects are in a folder of their own (zuv_<tier>_objects.dir).
objdirs = [os.path.join(build, 'CMakeFiles', d) for d in sorted(os.listdir(os.path.join(build, 'CMakeFiles')))
           if d.startswith('zuv_') and d.endswith('_objects.dir')]
unit_size = int(sys.argv[3]) if len(sys.argv) > 3 else 24
unit_lines = int(sys.argv[4]) if len(sys.argv) > 4 else 5000

# The tier of a file: that of the longest folder or file of src/tiers.txt
# naming it.
tier_prefixes = []
for line in open(os.path.join(root, 'src', 'tiers.txt'), encoding='utf-8'):
    words = line.split('#')[0].split(':')[0].split()
    tier_prefixes += [('src/' + folder, words[0]) for folder in words[1:]]


def tier_of(src):
    named = [(len(prefix), tier) for prefix, tier in tier_prefixes if src == prefix or src.startswith(prefix + '/')]
    return max(named)[1]


def strip_templates(s):
    out, depth = [], 0
    for ch in s:
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def names_of(obj, src):
    """(names declared at file scope in src, every name the object mentions)"""
    text = subprocess.run(['nm', '-l', '-C', obj], capture_output=True, text=True, check=True).stdout
    local, mentioned = set(), set()
    for line in text.splitlines():
        fields = line.split(None, 2) if not line.startswith(' ') else ['', *line.split(None, 1)]
        if len(fields) < 3:
            continue
        kind, name = fields[1], fields[2]
        where = ''
        if '\t' in name:
            name, where = name.split('\t', 1)
        if 'clone .localalias' in name or name.startswith(('_GLOBAL', '.')):
            continue
        name = strip_templates(name.replace('(anonymous namespace)', '@'))
        qualified = name.split('(')[0].strip().split(' ')[-1]
        parts = [p for p in qualified.split('::') if p]
        named = [p for p in parts if p != '@']
        # (sanitizer and static-initialiser symbols belong to no one)
        if not named or named[0].startswith(('__', '_sub_I_', '_sub_D_')):
            continue
        mentioned.update(named)
        declared_here = os.path.normpath(where.rsplit(':', 1)[0]).endswith('/' + src)
        if kind in 'tdbr' and declared_here:
            # The name at file scope: the one just inside an anonymous
            # namespace (a helper, or the class whose member this is), else
            # the static's own name.
            if '@' in parts:
                after = len(parts) - parts[::-1].index('@')
                if after < len(parts):
                    local.add(parts[after])
            else:
                local.add(parts[-1])
    return local, mentioned


sources = []
for folder, _, files in os.walk(os.path.join(root, 'src')):
    sources += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith('.cpp')]
sources.sort()

alone, usings, lines = set(), {}, {}
for src in sources:
    text = open(os.path.join(root, src), encoding='utf-8').read()
    lines[src] = text.count('\n')
    if re.search(r'^\s*#\s*(define|undef|pragma)\b', text, re.M):
        alone.add(src)
    usings[src] = frozenset(re.findall(r'^using namespace\s+([\w:]+)\s*;', text, re.M))
# Their own floating-point flags; the entry points are not in the library;
# and the main program's zuvMain, which the converter defines for itself,
# must stay in an object of its own that only the main program pulls from
# the static library.
alone |= {'src/foundation/predicates.cpp', 'src/work/interp/natnb/nb_fit_kernel.cpp', 'src/app/entry.cpp',
          'src/converter/entry.cpp', 'src/app/app_main.cpp'}

# The headers of the X11, font, image and video libraries define macros
# (None, Bool, ...) that would reach every file after them in a unit: a file
# including them, itself or through the headers of src/, shares a unit only
# with files including the same ones.
include_re = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
library_re = re.compile(r'^\s*#\s*include\s*<((?:X11|libav|libsw|fontconfig|freetype|cairo)[^>]*|png\.h|tiffio\.h|'
                        r'ft2build\.h|jpeglib\.h)>', re.M)
macro_libraries = {}
for src in sources:
    seen, todo, found = {src}, [src], set()
    while todo:
        text = open(os.path.join(root, todo.pop()), encoding='utf-8').read()
        found |= {name.split('/')[0] for name in library_re.findall(text)}
        for header in include_re.findall(text):
            path = 'src/' + header
            if path not in seen and os.path.exists(os.path.join(root, path)):
                seen.add(path)
                todo.append(path)
    macro_libraries[src] = frozenset(found)

symbols = {}
with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
    jobs = {}
    for src in sources:
        obj = next((o for o in (os.path.join(d, src + '.o') for d in objdirs) if os.path.exists(o)), None)
        if src not in alone and obj:
            jobs[src] = pool.submit(names_of, obj, src)
    for src, job in jobs.items():
        symbols[src] = job.result()

def group(pairs):
    """Units of files that may share one, in path order."""
    units = collections.defaultdict(list)   # (tier, usings, libraries) -> [[files], declared, mentioned, lines]
    for src in sources:
        if src not in symbols:
            continue
        declared, mentioned = symbols[src]
        key = (tier_of(src), usings[src], macro_libraries[src])
        for unit in units[key]:
            if (len(unit[0]) < unit_size and unit[3] + lines[src] <= unit_lines
                    and not declared & (unit[1] | unit[2])
                    and not unit[1] & mentioned and not any((src, f) in pairs for f in unit[0])):
                unit[0].append(src)
                unit[1] |= declared
                unit[2] |= mentioned
                unit[3] += lines[src]
                break
        else:
            units[key].append([[src], set(declared), set(mentioned), lines[src]])
    return [unit[0] for key in sorted(units, key=lambda k: (k[0], sorted(k[1]), sorted(k[2])))
            for unit in units[key] if len(unit[0]) > 1]


# Names the objects do not show (constants folded away, types, enumerators)
# meet only when the unit is compiled: each unit is checked, and a file in
# which a unit fails is kept from the file its message points back to (or,
# without one, from every file before it in the unit).
# Each tier compiles with flags of its own (the platform's font engine finds
# the FreeType headers, the others need not): a unit is checked with the
# flags of its first file.
def flags_of(entry):
    words = entry['command'].split()
    flags, skip = [], False
    for word in words[1:]:
        if skip:
            skip = False
        elif word in ('-o', '-c'):
            skip = True
        else:
            flags.append(word)
    return [words[0], flags + ['-iquote' + os.path.abspath(root), '-Wno-subobject-linkage', '-fsyntax-only',
                               '-Werror']]


commands = {}
for entry in json.load(open(os.path.join(build, 'compile_commands.json'))):
    if '_objects.dir' in entry.get('output', entry['command']):
        commands[os.path.relpath(entry['file'], os.path.abspath(root))] = flags_of(entry)
where_re = re.compile(r'^(/[^:]+):\d+:\d+: (error|warning|note): (.*)$')


def check(unit):
    text = ''.join('#include "%s"\n' % f for f in unit)
    compiler, flags = commands[unit[0]]
    result = subprocess.run([compiler, *flags, '-x', 'c++', '-'], input=text, capture_output=True,
                            text=True, cwd=build)
    if result.returncode == 0:
        return set()
    # Every message in one of the unit's files that points back to another
    # of them names a pair; a unit whose messages point nowhere keeps its
    # first failing file from the files before it.
    found, failing, first = set(), None, None
    for line in result.stderr.splitlines():
        m = where_re.match(line)
        if not m:
            continue
        path = os.path.relpath(m.group(1), os.path.abspath(root))
        if m.group(2) in ('error', 'warning'):
            failing = path if path in unit else None
            if first is None and failing:
                first = failing
            quoted = re.findall(r"[‘'](.+?)[’']", m.group(3))
            name = re.findall(r'(\w+)\s*(?:\(.*)?$', quoted[0]) if quoted else []
        elif failing and path in unit and path != failing:
            found |= {(failing, path), (path, failing)}
            # The name both declare: every other file declaring it is kept
            # from both as well, without a pass of its own.
            if name:
                symbols[failing][0].add(name[0])
                symbols[path][0].add(name[0])
    if found:
        return found
    if first is None:
        raise SystemExit('a unit fails for a reason not in its files:\n' + result.stderr[-2000:])
    others = unit[:unit.index(first)] or [f for f in unit if f != first]
    return {pair for other in others for pair in ((first, other), (other, first))}


# A unit that compiled once compiles again: each pass checks only the units
# the conflicts found so far have changed.
pairs, compiled = set(), set()
for attempt in range(20):
    units = group(pairs)
    fresh = [unit for unit in units if tuple(unit) not in compiled]
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        results = list(pool.map(check, fresh))
    compiled |= {tuple(unit) for unit, result in zip(fresh, results) if not result}
    found = set().union(*results)
    print('pass %d: %d units, %d checked, %d new conflicts' % (attempt + 1, len(units), len(fresh), len(found - pairs)),
          flush=True)
    if not found - pairs:
        break
    pairs |= found
else:
    raise SystemExit('the units still fail after 20 passes')

with open(os.path.join(root, 'cmake', 'zuvcore-units.txt'), 'w') as out:
    out.write("# The library's compile units, one per line (written by tools/unity-units).\n")
    for unit in units:
        out.write(' '.join(unit) + '\n')
