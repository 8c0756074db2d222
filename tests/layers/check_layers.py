#!/usr/bin/env python3
"""Checks the layers of the program's sources.

Each source file belongs to the static library that src/CMakeLists.txt lists
it in, and the libraries are layered, lowest first, as LAYERS gives. A file
may include headers of its own layer and of the layers below it, never of a
layer above. Every file of a folder belongs to one library, so that a file's
folder says its layer. No file outside app/ includes the main window's
header, and no files of two folders include each other in a circle (a header
and its .cpp count as one unit; each feature's folder counts as a folder of
its own).

Usage: check_layers.py <source folder>   (exit status 0: all rules hold)
"""
import os
import re
import sys

LAYERS = ["snaphold_platform", "snaphold_core", "snaphold_storage", "snaphold_document", "snaphold_features", "snaphold_app"]
MAIN_WINDOW = "app/MainWindow.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def library_files(cmake_text):
    """{relative path: layer index} from add_library/target_sources blocks."""
    owner = {}
    for match in re.finditer(r'(?:add_library|target_sources)\(\s*(\w+)([^)]*)\)', cmake_text):
        target, body = match.group(1), match.group(2)
        if target not in LAYERS:
            continue
        for word in body.split():
            if re.search(r'\.(h|cpp)$', word) and '$' not in word:
                owner[word] = LAYERS.index(target)
    return owner


def circle_folder(unit):
    """The folder a unit counts in for circles: a feature's own folder below
    features/, otherwise the layer's folder (an interface in platform/ and
    the implementations in its subfolders count as one folder)."""
    parts = unit.split("/")
    if parts[0] == "features" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def strongly_connected(graph):
    """Tarjan's algorithm, iterative; the components of more than one node."""
    index, low, on_stack, stack, found, counter = {}, {}, set(), [], [], [0]
    for root in graph:
        if root in index:
            continue
        work = [(root, iter(graph[root]))]
        index[root] = low[root] = counter[0]; counter[0] += 1
        stack.append(root); on_stack.add(root)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]; counter[0] += 1
                    stack.append(nxt); on_stack.add(nxt)
                    work.append((nxt, iter(graph.get(nxt, ()))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    top = stack.pop(); on_stack.discard(top); component.append(top)
                    if top == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    with open(os.path.join(src, "CMakeLists.txt"), encoding="utf-8") as f:
        owner = library_files(f.read())
    owner.setdefault("app/main.cpp", LAYERS.index("snaphold_app"))
    problems = []
    folder_layers = {}
    for path, layer in owner.items():
        folder_layers.setdefault(os.path.dirname(path), set()).add(layer)
    for folder, layers in sorted(folder_layers.items()):
        if len(layers) > 1:
            names = ", ".join(LAYERS[i] for i in sorted(layers))
            problems.append(f"{folder}/: files of more than one library ({names})")
    units = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), src)
            if path not in owner:
                problems.append(f"{path}: in no library of {', '.join(LAYERS)}")
                continue
            with open(os.path.join(src, path), encoding="utf-8") as f:
                includes = INCLUDE.findall(f.read())
            unit = os.path.splitext(path)[0]
            for inc in includes:
                if inc not in owner:
                    continue  # a system, toolkit or generated header
                if owner[inc] > owner[path]:
                    problems.append(f"{path} ({LAYERS[owner[path]]}) includes {inc} ({LAYERS[owner[inc]]})")
                if inc == MAIN_WINDOW and not path.startswith("app/"):
                    problems.append(f"{path} includes the main window's header")
                target = os.path.splitext(inc)[0]
                if target != unit:
                    units.setdefault(unit, set()).add(target)
            units.setdefault(unit, set())
    for component in strongly_connected(units):
        folders = sorted({circle_folder(c) for c in component})
        if len(folders) > 1:
            problems.append("a circle across folders: " + " -> ".join(component))
        else:
            # An interface and the implementations it makes, in one folder.
            print("note: a circle within " + folders[0] + ": " + " -> ".join(component))
    for problem in problems:
        print(problem)
    print(f"{len(owner)} files in {len(LAYERS)} layers; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
