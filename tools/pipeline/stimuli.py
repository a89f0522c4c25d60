"""Graded listening stimuli: a faint tone in a steady hiss, one file for each level from 0 to the top level.

Every file has a hiss of the same loudness, so that only the tone tells them apart. Level 0 has no tone; from
level 1 to the top the tone grows evenly in decibels over the range that the source names.
"""

import numpy as np

from . import audio
from .jobs import AssetError, Job, Maker, read_table

RATE = 32000


def plan(source):
    settings = read_table(source.file)
    try:
        top = int(settings.pop("levels"))
        name = str(settings.pop("name"))
    except KeyError as error:
        raise AssetError(f"{source.file}: needs '{error.args[0]}'") from error
    unknown = set(settings) - {"tone", "length", "hiss", "decibels", "ramp"}
    if unknown:
        raise AssetError(f"{source.file}: unknown fields {', '.join(sorted(unknown))}")
    return [
        Job(source.beside(f"{name}{level:03}.ogg"), source, {**settings, "level": level, "top": top}, STIMULUS)
        for level in range(top + 1)
    ]


def _make(batch):
    for recipe, target in batch:
        audio.save(_render(**recipe), RATE, target)


def _render(level, top, tone=1000, length=0.6, hiss=0.08, decibels=(-36, 0), ramp=0.04):
    count = int(length * RATE)
    # Hiss of the same loudness in every file, but not the same samples, so that only the tone tells two files apart.
    noise = np.random.default_rng(level).normal(size=count)
    samples = hiss * noise / audio.rms(noise)
    if level > 0:
        low, high = decibels
        gain = low + (high - low) * (level - 1) / max(1, top - 1)
        times = np.arange(count) / RATE
        amplitude = hiss * np.sqrt(2) * 10 ** (gain / 20)
        samples += audio.faded(amplitude * np.sin(2 * np.pi * tone * times), RATE, ramp, ramp)
    return audio.faded(samples, RATE, 0.01, 0.01)


STIMULUS = Maker(_make, batch=8, helpers=(audio,))
