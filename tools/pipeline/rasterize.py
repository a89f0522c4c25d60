"""SVG to PNG."""

from . import picture_package
from .jobs import run


def drawings(batch):
    for svg, target in batch:
        run("rsvg-convert", "--output", target, feed=svg)


def package_pictures(batch):
    for (_, name, size), target in batch:
        run("rsvg-convert", "--width", size, "--height", size, "--output", target, picture_package.file(name))
