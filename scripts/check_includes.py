#!/usr/bin/env python3
"""Checks the includes of engine/ and game/ against the tables in engine/README.md and
game/README.md; prints file:line and the rule for every include they forbid, and fails.

Usage: scripts/check_includes.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
FOLDER = re.compile(r"`([a-z_]+)/`")
ARROW = re.compile(r"^- `([^`]+)` → `([^`]+)`")


class TableError(Exception):
    pass


def read_table(readme, columns):
    """Rows of the table whose header starts with "| folder |": {folder: [set per column]}."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()
    rows = {}
    header = None
    for number, line in enumerate(lines, 1):
        if not line.startswith("|"):
            if header is not None:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            if cells[0] == "folder":
                header = cells
                missing = [c for c in columns if c not in header]
                if missing:
                    raise TableError(f"{readme}:{number}: the table has no column {missing[0]!r}")
            continue
        if set(line) <= set("|-: "):
            continue
        folder = FOLDER.findall(cells[0])
        if len(folder) != 1 or len(cells) != len(header):
            raise TableError(f"{readme}:{number}: a row needs one `folder/` and {len(header)} cells")
        rows[folder[0]] = [set(FOLDER.findall(cells[header.index(c)])) for c in columns]
    if not rows:
        raise TableError(f"{readme}: no table with a 'folder' column")
    return rows


def read_arrows(readme, heading):
    """The "- `a` → `b`" lines under the heading that starts with `heading`: {(a, b): line}."""
    arrows = {}
    with open(readme, encoding="utf-8") as f:
        in_list = False
        for number, line in enumerate(f, 1):
            if line.startswith("## "):
                in_list = line[3:].lower().startswith(heading)
            elif in_list and (m := ARROW.match(line)):
                arrows[(m.group(1).rstrip("/"), m.group(2).rstrip("/"))] = number
    return arrows


def includes(root, top):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if m := INCLUDE.match(line):
                        target = m.group(1)
                        if "/" not in target:  # beside the file
                            target = rel.rsplit("/", 1)[0] + "/" + target
                        yield rel, number, target


def engine_place(path):
    """(folder, backend or None) of a path under engine/; null/ subfolders count as their folder."""
    parts = path.split("/")
    folder = parts[1] if len(parts) > 2 else ""
    backend = None
    if len(parts) > 3 and parts[2] != "null":
        backend = folder + "/" + parts[2]
    return folder, backend


def listed(folders):
    return ", ".join(f + "/" for f in sorted(folders)) or "nothing"


def check(root):
    engine_readme = os.path.join(root, "engine/README.md")
    game_readme = os.path.join(root, "game/README.md")
    engine_rows = read_table(engine_readme, ["may include"])
    game_rows = read_table(game_readme, ["headers may include", ".cpp files may also include"])
    backends_on_backends = read_arrows(engine_readme, "backends built on another")
    exceptions = read_arrows(game_readme, "known exceptions")
    problems = []

    for rel, number, target in includes(root, "engine"):
        folder, backend = engine_place(rel)
        where = f"{rel}:{number}: includes {target}"
        if folder not in engine_rows:
            problems.append(f"{rel}: engine/{folder}/ has no row in engine/README.md")
            continue
        if not target.startswith("engine/"):
            problems.append(f"{where}: the engine includes only engine/ headers")
            continue
        to_folder, to_backend = engine_place(target)
        if to_backend is not None:
            if to_backend != backend and (backend, to_backend) not in backends_on_backends:
                problems.append(f"{where}: only {to_backend}/ includes its own headers")
        elif to_folder != folder and to_folder not in engine_rows[folder][0]:
            problems.append(
                f"{where}: {folder}/ may include only {listed(engine_rows[folder][0])} "
                "(engine/README.md)")

    seen = set()
    for rel, number, target in includes(root, "game"):
        folder = rel.split("/")[1] if rel.count("/") > 1 else ""
        where = f"{rel}:{number}: includes {target}"
        if folder not in game_rows:
            problems.append(f"{rel}: game/{folder}/ has no row in game/README.md")
            continue
        headers, cpp_also = game_rows[folder]
        allowed = headers | cpp_also if rel.endswith(".cpp") else headers
        if target.startswith("engine/"):
            if engine_place(target)[1] is not None:
                problems.append(f"{where}: the game includes no engine backend's headers")
            elif "engine" not in allowed:
                problems.append(f"{where}: {folder}/ may include only {listed(allowed)}")
            continue
        if not target.startswith("game/"):
            problems.append(f"{where}: the game includes only engine/ and game/ headers")
            continue
        to_folder = target.split("/")[1]
        if to_folder == folder or to_folder in allowed:
            continue
        if (rel, target) in exceptions:
            seen.add((rel, target))
            continue
        kind = ".cpp files" if rel.endswith(".cpp") else "headers"
        problems.append(
            f"{where}: {folder}/ {kind} may include only {listed(allowed)} (game/README.md)")

    for (rel, target), number in sorted(exceptions.items(), key=lambda e: e[1]):
        if (rel, target) not in seen:
            problems.append(
                f"game/README.md:{number}: the known exception {rel} → {target} is no longer "
                "needed: remove it from the list")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    try:
        problems = check(root)
    except (OSError, TableError) as e:
        print(f"check_includes: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_includes: {len(problems)} problem(s) with the folder tables", file=sys.stderr)
        return 1
    print("check_includes: engine/ and game/ follow their folder tables")
    return 0


if __name__ == "__main__":
    sys.exit(main())
