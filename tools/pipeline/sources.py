"""Finding the source files and the layers they belong to."""

import os
from pathlib import Path
from typing import NamedTuple


class Source(NamedTuple):
    file: Path
    layer: str  # such as "common" or "languages/fi"
    path: str  # within the layer

    def __str__(self):
        return str(self.file)

    def output(self, extension):
        """The output of the same name."""
        return f"{self.layer}/{os.path.splitext(self.path)[0]}{extension}"

    def beside(self, name, layer=None):
        """An output in this file's folder, or in the same folder of another layer."""
        return os.path.normpath(os.path.join(layer or self.layer, os.path.dirname(self.path), name))


def walk(folder):
    """Every file below the folder, in a fixed order, without hidden files and editors' leavings."""
    for parent, folders, names in os.walk(folder):
        folders[:] = sorted(name for name in folders if not name.startswith((".", "__")))
        yield from (Path(parent, name) for name in sorted(names) if name[0] != "." and name[-1] != "~")


def find(project):
    assets = project / "assets"
    folders = [assets / "common", *sorted(assets.glob("languages/*/")), *sorted(assets.glob("editions/*/"))]
    layers = {str(folder.relative_to(assets)): folder for folder in folders} | {"tests": project / "tests/assets"}
    return [
        Source(file, layer, str(file)[len(str(folder)) + 1 :])
        for layer, folder in layers.items()
        for file in walk(folder)
    ]
