#!/usr/bin/python3
"""Turns the text sources under assets/ into what the game loads. See docs/content.md."""

import argparse
import hashlib
import os
import sys
from pathlib import Path

from pipeline import sources, version


def fingerprint(options):
    """Changes whenever anything that could change the output does."""
    digest = hashlib.sha256(repr((options, version.build_time(options.project))).encode())
    for folder in (options.project / "assets", options.project / "tests/assets", Path(__file__).parent / "pipeline"):
        for file in sources.walk(folder):
            status = file.stat()
            digest.update(f"{file} {status.st_mtime_ns} {status.st_size}\n".encode())
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path, help="the folder to fill; anything else in it is removed")
    parser.add_argument("--project", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--edition", default="Pimora")
    parser.add_argument("--version", default="0.0.0")
    options = parser.parse_args()

    stamp = options.output.with_name(options.output.name + ".stamp")
    current = fingerprint(options)
    if options.output.is_dir() and stamp.is_file() and stamp.read_text() == current:
        return

    # The jobs already use every processor; threads of their own in numpy and sox would only fight over them.
    os.environ.update(OMP_NUM_THREADS="1", OPENBLAS_NUM_THREADS="1")

    # Imported late, so that a build with nothing to do does not pay for the libraries.
    from pipeline import build, plan
    from pipeline.jobs import AssetError

    stamp.unlink(missing_ok=True)
    try:
        build.run(plan.make(options.project, options.edition, options.version), options.output)
    except AssetError as error:
        sys.exit(f"error: {error}")
    stamp.write_text(current)


if __name__ == "__main__":
    main()
