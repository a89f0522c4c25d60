"""The pinned npm package of word pictures and props, installed into the user's cache on first use."""

import base64
import difflib
import hashlib
import tarfile
import tempfile
from contextlib import suppress
from functools import cache
from pathlib import Path

from .jobs import CACHE, AssetError, run

PACKAGE = "fluentui-emoji@1.3.0"
SHA512 = "JTXXwqIie2rWTgOkIJDJxr0WtwTz2WU4kdOq8buLVThYwQ264aFR2jdTyuon2oEbLqqGMT64zI4btyn1saB2xw=="
PICTURE_SET = "package/icons/modern/"
FOLDER = CACHE / PACKAGE


def file(name):
    return FOLDER / f"{name}.svg"


def check(name, origin):
    if name not in _names():
        similar = difflib.get_close_matches(name, _names(), 5, 0.5)
        raise AssetError(f"{origin}: the picture package has no '{name}'; it has {', '.join(similar)}")


@cache
def _names():
    if not FOLDER.is_dir():
        _install()
    return {picture.stem for picture in FOLDER.iterdir()}


def _install():
    print(f"Installing {PACKAGE}", flush=True)
    CACHE.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=CACHE) as scratch:
        run("npm", "pack", "--silent", "--ignore-scripts", PACKAGE, folder=scratch)
        archive = next(Path(scratch).glob("*.tgz"))
        if hashlib.sha512(archive.read_bytes()).digest() != base64.b64decode(SHA512):
            raise AssetError(f"{PACKAGE} does not have the expected checksum")
        unpacked = Path(scratch, "unpacked")
        unpacked.mkdir()
        with tarfile.open(archive) as members:
            for member in members:
                if member.isfile() and member.name.startswith(PICTURE_SET):
                    (unpacked / Path(member.name).name).write_bytes(members.extractfile(member).read())
        with suppress(OSError):  # another build got there first
            unpacked.rename(FOLDER)
