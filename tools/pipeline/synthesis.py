"""Text to a trimmed, evenly loud clip."""

import numpy as np

from . import audio
from .jobs import run

RATE = 22050
LOUDNESS = 0.11


def make(batch):
    for (voice, text), target in batch:
        wav = run("espeak-ng", "--stdout", "-v", voice["espeak"], "-s", 135, feed=text.encode())
        samples = audio.decode(wav, RATE)
        audible = np.flatnonzero(np.abs(samples) > 0.02 * np.abs(samples).max())
        samples = samples[audible[0] : audible[-1]]
        audio.save(audio.faded(np.tanh(samples * LOUDNESS / audio.rms(samples)), RATE, 0.002, 0.01), RATE, target)
