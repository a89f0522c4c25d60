"""Mono sound as arrays of samples from -1 to 1."""

import numpy as np

from .jobs import run

RAW = ("-t", "f32", "-c", 1)


def decode(wav, rate):
    # Halved, so that resampling cannot clip.
    return np.frombuffer(run("sox", "-v", 0.5, "-t", "wav", "-", *RAW, "-r", rate, "-", feed=wav), "f4").astype(float)


def save(samples, rate, target, quality=4):
    """At a lower quality the encoder drops the highest pitches, which an s or a t is made of."""
    run("sox", "-R", *RAW, "-r", rate, "-", "-C", quality, target, feed=samples.astype("f4").tobytes())


def rms(samples):
    return np.sqrt(np.mean(samples**2))


def faded(samples, rate, fade_in, fade_out):
    times = np.arange(len(samples)) / rate
    return samples * np.minimum(1, times / fade_in) * np.minimum(1, times[::-1] / fade_out)
