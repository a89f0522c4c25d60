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

LOUDNESS = 0.12
HISS_LOUDNESS = 0.1  # noise seems louder than it measures
HOLD_SECONDS = 0.5
BURST_SECONDS = 0.05
RELEASE_SECONDS = 0.09
CLOSURE_LEVEL = 0.1  # the murmur before a stop opens, as a share of the peak
PAUSE_SECONDS = 0.3


def make(batch):
    for voice, items in itertools.groupby(batch, lambda item: item[0][0]):
        _make_in_voice(voice, [(line, target) for (_, line), target in items])


def _make_in_voice(voice, batch):
    scripts = [_utterances(voice, line) for line, _ in batch]
    spoken = iter(synthesis.speak(voice, [utterance for script in scripts for utterance in script]))
    for (line, target), script in zip(batch, scripts):
        parts = [next(spoken) for _ in script]
        audio.save(_sound(voice, _phones(line), parts[0]) if _phones(line) else _sentences(parts), RATE, target)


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
        return _finished(shaping.hissed(middle, length), 0.03, 0.12, HISS_LOUDNESS)
    if first == last and phones[last] in voice.get("held", "").split():
        return _finished(shaping.held(middle, length), 0.025, 0.12, LOUDNESS)
    if phones[first] in voice.get("clipped", "").split():
        start = spoken.boundaries[first + 1] - int(BURST_SECONDS * RATE)
    # A stop cannot be heard without the first moment of what follows it.
    released = spoken.samples[start : end + int(RELEASE_SECONDS * RATE)]
    return _finished(shaping.trimmed(released, CLOSURE_LEVEL), 0.002, RELEASE_SECONDS * 0.7, LOUDNESS)


def _finished(samples, fade_in, fade_out, loudness):
    if not samples.any():
        raise AssetError("the voice says nothing for it")
    return shaping.levelled(audio.faded(shaping.trimmed(samples), RATE, fade_in, fade_out), loudness)
