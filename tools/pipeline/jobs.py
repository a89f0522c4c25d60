"""What a plan is made of, and the helpers that every maker shares."""

import hashlib
import os
import subprocess
import sys
from dataclasses import dataclass
from functools import cache
from pathlib import Path
from typing import Any, Callable

import yaml

CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "wendra-assets"


class AssetError(Exception):
    """A fault in a source, worded for whoever wrote it."""


@dataclass(frozen=True)
class Maker:
    """Makes files from recipes. `make` takes a list of (recipe, target file), at most `batch` long."""

    make: Callable
    batch: int = 1
    helpers: tuple = ()  # modules other than its own whose code shapes the result

    @cache
    def revision(self):
        modules = (sys.modules[self.make.__module__], *self.helpers)
        return self.make.__name__.encode() + b"".join(_digest(Path(m.__file__).read_bytes()) for m in modules)


@dataclass
class Job:
    """One output file. Without a maker, the recipe is the file's bytes."""

    output: str
    origin: Any  # named in error messages
    recipe: Any
    maker: Maker = None

    def key(self):
        """The same wherever and whenever the same file would come out."""
        if self.maker is None:
            return _digest(self.recipe).hex()
        return _digest(self.maker.revision() + repr(self.recipe).encode()).hex()


def _digest(data):
    return hashlib.blake2b(data, digest_size=16).digest()


def read_table(file, all_text=False):
    """A YAML mapping. With `all_text`, words such as "no" and "10" stay text."""
    try:
        table = yaml.load(file.read_bytes(), yaml.CBaseLoader if all_text else yaml.CSafeLoader) or {}
    except yaml.YAMLError as error:
        raise AssetError(f"{file}: {error}") from error
    if not isinstance(table, dict):
        raise AssetError(f"{file}: expected lines of the form 'name: value'")
    return table


def run(*command, feed=b"", folder=None):
    """Runs a program and returns what it printed."""
    try:
        result = subprocess.run([str(word) for word in command], input=feed, capture_output=True, cwd=folder)
    except FileNotFoundError as error:
        raise AssetError(f"{command[0]} is not installed; ./play installs what the build needs") from error
    if result.returncode != 0:
        raise AssetError(f"{command[0]} failed: {(result.stderr or result.stdout).decode(errors='replace').strip()}")
    return result.stdout
