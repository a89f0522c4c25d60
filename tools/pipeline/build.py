"""Brings an output folder in line with a plan.

Whatever a maker produces is kept in the user's cache under the hash of its recipe, so it is made once for all
presets and checkouts. Entries appear by renaming, which makes it safe for several builds to run at once.
"""

import json
import os
import tempfile
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from . import sources
from .jobs import CACHE, AssetError

MADE = CACHE / "made"


def run(jobs, folder):
    record = folder.with_name(folder.name + ".json")
    previous = json.loads(record.read_text()) if record.is_file() else {}
    keys = {job.output: job.key() for job in jobs}
    present = {str(file)[len(str(folder)) + 1 :] for file in sources.walk(folder)}
    changed = [job for job in jobs if job.output not in present or previous.get(job.output) != keys[job.output]]

    _make_missing({keys[job.output]: job for job in changed if job.maker})
    record.unlink(missing_ok=True)
    for stale in present - keys.keys():
        (folder / stale).unlink()
    for job in changed:
        _write(folder / job.output, (MADE / keys[job.output]).read_bytes() if job.maker else job.recipe)
    record.write_text(json.dumps(keys))


def _write(file, data):
    """A game that is running meanwhile sees the old file or the new, never half of one."""
    file.parent.mkdir(parents=True, exist_ok=True)
    draft = file.with_name("." + file.name)
    draft.write_bytes(data)
    draft.replace(file)


def _make_missing(jobs_by_key):
    by_maker = defaultdict(list)
    # In order of path, so that a batch of speech is nearly always in one voice.
    for key, job in sorted(jobs_by_key.items(), key=lambda entry: entry[1].output):
        if not (MADE / key).exists():
            by_maker[job.maker].append(job)
    if not by_maker:
        return

    print(f"Making {sum(map(len, by_maker.values()))} pictures and sounds", flush=True)
    MADE.mkdir(parents=True, exist_ok=True)
    batches = [jobs[i : i + maker.batch] for maker, jobs in by_maker.items() for i in range(0, len(jobs), maker.batch)]
    with ThreadPoolExecutor(min(len(batches), len(os.sched_getaffinity(0)))) as pool:
        faults = [fault for faults in pool.map(_make_batch, batches) for fault in faults]
    if faults:
        raise AssetError("\n       ".join(faults[:20]))


def _make_batch(jobs):
    """Returns the faults. A batch that fails is tried again one by one, to find which job is to blame."""
    with tempfile.TemporaryDirectory(dir=CACHE) as scratch:
        targets = [Path(scratch, str(index) + Path(job.output).suffix) for index, job in enumerate(jobs)]
        try:
            jobs[0].maker.make([(job.recipe, target) for job, target in zip(jobs, targets)])
        except (AssetError, KeyError, TypeError, ValueError) as error:
            if len(jobs) > 1:
                return [fault for job in jobs for fault in _make_batch([job])]
            return [f"{jobs[0].origin}: cannot make {jobs[0].output}: {error}"]
        for job, target in zip(jobs, targets):
            target.replace(MADE / job.key())
    return []
