#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own layer.

The layers and the list of known exceptions are in tools/layers.txt; docs/architecture.md says why they are in
that order. Besides the order, a mini-game includes no other mini-game, and only the engine includes the
platform libraries. An exception that is no longer needed is an error too, so that the list only shrinks.
"""

import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)
GAMES = "ingame/games/"
# The windowing, graphics, font, shaping, sound and physics libraries, by the first part of their header's path.
PLATFORM_LIBRARIES = re.compile(r"^(SDL2?/|SDL[_.]|GLES\d?/|EGL/|GL/|ft2build\.h|freetype|hb[-.]|harfbuzz/|AL/|"
                                r"sndfile|btBullet|bullet/|Bullet|box2d/|Recast|Detour)")


def read_layers(path):
    """Returns the layers, lowest first, and the allowed exceptions as (file, included) pairs."""
    layers, allowed, section = [], set(), "layers"
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if line == "allowed:":
            section = "allowed"
        elif section == "layers":
            layers.append(line)
        else:
            parts = line.split()
            if len(parts) != 2:
                sys.exit(f"{path}:{number}: an exception is a file and the path it includes")
            allowed.add((parts[0], parts[1]))
    return layers, allowed


def layer_of(path, layers):
    """The longest layer that is the path or a folder of it."""
    found = None
    for layer in layers:
        if (path == layer or path.startswith(layer + "/")) and (found is None or len(layer) > len(found)):
            found = layer
    return found


def game_of(path):
    return path[len(GAMES):].split("/", 1)[0] if path.startswith(GAMES) else None


def faults_of(file, includes, layers, top_folders):
    """Yields (included, reason) for each include of one file that breaks a rule."""
    own = layer_of(file, layers)
    for kind, included in includes:
        if kind == "<":
            if own != "engine" and PLATFORM_LIBRARIES.match(included):
                yield included, "only the engine includes the platform libraries"
            continue
        if included.split("/", 1)[0] not in top_folders:
            continue
        other = layer_of(included, layers)
        if other is not None and layers.index(other) > layers.index(own):
            yield included, f"{own} is below {other}"
        elif game_of(file) and game_of(included) and game_of(file) != game_of(included):
            yield included, "a mini-game includes no other mini-game"


def check(project):
    layers, allowed = read_layers(project / "tools/layers.txt")
    source = project / "src"
    top_folders = {p.name for p in source.iterdir() if p.is_dir()}
    errors = [f"src/{name} is in no layer: place it in tools/layers.txt" for name in sorted(top_folders)
              if layer_of(name, layers) is None]
    if errors:
        return errors
    used = set()
    for path in sorted(source.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        file = path.relative_to(source).as_posix()
        includes = INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace"))
        for included, reason in faults_of(file, includes, layers, top_folders):
            entry = (f"src/{file}", included)
            if entry in allowed:
                used.add(entry)
            else:
                errors.append(f"src/{file} includes {included}: {reason} (see docs/architecture.md)")
    for file, included in sorted(allowed - used):
        errors.append(f"{file} no longer needs to include {included}: remove it from the exceptions in "
                      "tools/layers.txt")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--project", type=Path, default=Path(__file__).resolve().parent.parent)
    errors = check(parser.parse_args().project)
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
