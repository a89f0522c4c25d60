"""Pictures: our own drawings, and those we take from the picture package."""

import json
import re

from . import picture_package, rasterize
from .jobs import AssetError, Job, Maker, read_table

PACKAGE_PICTURE_SIZE = 256
SPRITE_ATTRIBUTES = {"data-pixels-per-unit": "pixelsPerUnit", "data-pivot": "pivot", "data-border": "border"}
SPRITE_VALUE_COUNTS = {"pixelsPerUnit": 1, "pivot": 2, "border": 4}

DRAWING = Maker(rasterize.drawings)
PACKAGE_PICTURE = Maker(rasterize.package_pictures, batch=4)


def plan_drawing(source):
    svg = source.file.read_bytes()
    root = re.search(r"<svg\b[^>]*>", svg.decode(errors="replace"))
    attributes = dict(re.findall(r"""([\w-]+)\s*=\s*["']([^"']*)""", root[0] if root else ""))
    settings = {name: attributes[attribute] for attribute, name in SPRITE_ATTRIBUTES.items() if attribute in attributes}
    return [Job(source.output(".png"), source, svg, DRAWING), *_sidecar(source.output(".sprite"), source, settings)]


def plan_list(source):
    jobs = []
    for name, entry in read_table(source.file, all_text=True).items():
        settings = dict(entry) if isinstance(entry, dict) else {"emoji": entry}
        emoji = settings.pop("emoji", "") or name
        size = int(settings.pop("size", PACKAGE_PICTURE_SIZE))
        jobs.append(_package_picture(source.beside(f"{name}.png"), source, emoji, size))
        jobs += _sidecar(source.beside(f"{name}.sprite"), source, settings)
    return jobs


def plan_mentions(copied):
    """Any scene, template or text can use "emoji/<name>" without listing it."""
    return [
        _package_picture(f"common/emoji/{name.decode()}.png", job.origin, name.decode(), PACKAGE_PICTURE_SIZE)
        for job in copied
        if job.output.endswith((".yaml", ".txt"))
        for name in re.findall(rb"emoji/([a-z0-9][a-z0-9-]*)", job.recipe)
    ]


def _package_picture(output, origin, emoji, size):
    picture_package.check(emoji, origin)
    return Job(output, origin, (picture_package.PACKAGE, emoji, size), PACKAGE_PICTURE)


def _sidecar(output, origin, settings):
    values = {}
    for name, value in settings.items():
        numbers = [float(number) for number in re.findall(r"-?\d*\.?\d+", str(value))]
        if name == "border" and len(numbers) == 1:
            numbers *= 4
        if len(numbers) != SPRITE_VALUE_COUNTS.get(name):
            raise AssetError(f"{origin}: '{name}: {value}' is not a sprite setting")
        values[name] = numbers[0] if len(numbers) == 1 else numbers
    return [Job(output, origin, json.dumps(values).encode())] if values else []
