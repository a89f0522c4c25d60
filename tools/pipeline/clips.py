"""A line of a speech list to a trimmed, evenly loud clip.

A line is ordinary text, or speech sounds between slashes in the voice's own phone names. Phones in brackets are
spoken to shape their neighbours and then cut away: "/m (a)/" is the m of "ma".
"""

import itertools
import re

import numpy as np

from . import audio, shaping, synthesis
from .jobs import AssetError
from .synthesis import RATE, Utterance

LOUDNESS = 0.12  # as heard, in the measure of shaping.loudness
FLOOR = 0.008  # -42 dBFS: what is quieter at a clip's start is heard as a late start, not as speech
HOLD_SECONDS = 0.5
RELEASE_SECONDS = 0.09
STOP_SECONDS = 0.17  # a stop on its own lasts at least this long, so that a child hears it
BURST_SECONDS = 0.012
BURST_GAIN = 1.4  # at the loudest of the burst, against the vowel after it
BREATH_GAIN = 0.25
PAUSE_SECONDS = 0.3


def make(batch):
    for voice, items in itertools.groupby(batch, lambda item: item[0][0]):
        _make_in_voice(voice, [(line, target) for (_, line), target in items])


def _make_in_voice(voice, batch):
    scripts = [_utterances(voice, line) for line, _ in batch]
    spoken = iter(synthesis.speak(voice, [utterance for script in scripts for utterance in script]))
    for (line, target), script in zip(batch, scripts):
        parts = [next(spoken) for _ in script]
        clip = _sound(voice, _phones(line), parts[0]) if _phones(line) else _sentences(parts)
        audio.save(clip, RATE, target, quality=8)


def _phones(line):
    return line.strip("/").split() if re.fullmatch(r"/.+/", line) else None


def _utterances(voice, line):
    if phones := _phones(line):
        return [Utterance([phone.strip("()") for phone in phones], float(voice.get("sound_slowness", 1.5)))]
    slowness = float(voice.get("sentence_slowness", 1.15) if " " in line else voice.get("word_slowness", 1.4))
    return [Utterance(sentence, slowness) for sentence in re.split(r"(?<=[.!?]) +", line)]


def _sentences(parts):
    pause = np.zeros(int(PAUSE_SECONDS * RATE))
    pieces = [piece for part in parts for piece in (pause, _finished(part.samples, 0.002, 0.01, LOUDNESS))]
    return np.concatenate(pieces[1:])


def _sound(voice, phones, spoken):
    if len(spoken.boundaries) <= len(phones):
        raise AssetError(f"the voice does not have all of the phones {' '.join(phones)}")
    kept = [index for index, phone in enumerate(phones) if not phone.startswith("(")]
    first, last = kept[0], kept[-1]
    start, end = spoken.boundaries[first], spoken.boundaries[last + 1]
    length = int(HOLD_SECONDS * RATE)
    margin = (end - start) // 6  # nearer its ends, a phone is already turning into its neighbour
    middle = spoken.samples[start + margin : end - margin]

    if first == last and phones[last] in voice.get("hissed", "").split():
        return _finished(shaping.hissed(middle, length), 0.03, 0.12, LOUDNESS)
    if first == last and phones[last] in voice.get("held", "").split():
        return _finished(shaping.held(middle, length), 0.025, 0.12, LOUDNESS)
    if first == last and phones[last] in voice.get("stops", {}):
        following = spoken.samples[end:]
        return _finished(_stop(voice["stops"][phones[last]], following), 0.001, 0.1, LOUDNESS)
    # Anything else cannot be heard without the first moment of what follows it.
    released = spoken.samples[start : end + int(RELEASE_SECONDS * RATE)]
    return _finished(released, 0.002, RELEASE_SECONDS * 0.7, LOUDNESS)


def _stop(setting, following):
    """A burst of noise in the stop's own band, breath for as long as the voice waits, then a short neutral vowel.

    The voices have hardly any release of their own before the voice starts, and without one p sounds like b."""
    low, high, breath_seconds = (float(value) for value in setting)
    burst_length, breath_length = int(BURST_SECONDS * RATE), int(breath_seconds * RATE)
    vowel = following[: max(int(RELEASE_SECONDS * RATE), int(STOP_SECONDS * RATE) - burst_length - breath_length)]
    level = shaping.loudness(vowel)
    noise = np.random.default_rng(0).standard_normal(burst_length * 8)
    band = np.fft.rfftfreq(len(noise), 1 / RATE)
    noise = np.fft.irfft(np.fft.rfft(noise) * ((band >= low) & (band <= high)), len(noise))
    times = np.arange(burst_length) / RATE
    burst = noise[:burst_length] / audio.rms(noise) * np.exp(-times / (BURST_SECONDS / 4))
    burst *= BURST_GAIN * level / np.abs(burst).max()
    # Breath is the vowel without its voice: noise of the vowel's colour.
    breath = np.zeros(0)
    if breath_length:
        breath = shaping.hissed(vowel, breath_length)
        breath *= BREATH_GAIN * level / audio.rms(breath) * np.linspace(1, 0.6, breath_length)
    return np.concatenate([burst, breath, audio.faded(vowel, RATE, 0.004, 0.001)])


def _finished(samples, fade_in, fade_out, loudness):
    if not samples.any():
        raise AssetError("the voice says nothing for it")
    loud = shaping.levelled(samples, loudness)
    started = shaping.started(shaping.trimmed(loud), FLOOR)
    return shaping.levelled(audio.faded(started, RATE, fade_in, fade_out), loudness)
