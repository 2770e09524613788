#!/usr/bin/env python3
"""Fails when files of one folder under src/ include each other both ways.

A file pair X.h/X.cpp is one unit; unit X depends on unit Y when either of X's files includes
Y.h from the same folder. Any cycle among the units of a folder (X -> Y -> ... -> X) is
printed with the include lines that make it, and the exit code is 1.

Usage: scripts/include-cycles.py [FOLDER...]   (default: every folder under src/games/)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units_of(folder):
    units = {}
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        if ext in (".h", ".cpp"):
            units.setdefault(stem, []).append(os.path.join(folder, name))
    return units


def edges_of(folder, src_root):
    """unit -> {unit it includes: first 'file:line' that does it}"""
    units = units_of(folder)
    rel = os.path.relpath(folder, src_root).replace(os.sep, "/")
    edges = {u: {} for u in units}
    for unit, files in units.items():
        for path in files:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                inc = m.group(1)
                d, base = os.path.split(inc)
                stem, ext = os.path.splitext(base)
                if ext != ".h" or stem == unit or stem not in units:
                    continue
                if d not in ("", rel):
                    continue
                line = text.count("\n", 0, m.start()) + 1
                edges[unit].setdefault(stem, f"{os.path.relpath(path)}:{line}")
    return edges


def cycles(edges):
    """Strongly connected components with more than one unit (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return out


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    src_root = os.path.join(os.path.dirname(here), "src")
    folders = argv[1:] or sorted(
        os.path.join(src_root, "games", d) for d in os.listdir(os.path.join(src_root, "games"))
        if os.path.isdir(os.path.join(src_root, "games", d)))
    failed = 0
    for folder in folders:
        edges = edges_of(folder, src_root)
        for comp in cycles(edges):
            failed += 1
            print(f"include cycle in {os.path.relpath(folder)}: {' <-> '.join(comp)}")
            for u in comp:
                for v, where in sorted(edges[u].items()):
                    if v in comp:
                        print(f"  {where}: {u} includes {v}.h")
    if failed:
        return 1
    print(f"include cycles: none in {len(folders)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
