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
HOLD_SECONDS = 0.5
RELEASE_SECONDS = 0.09
STOP_SECONDS = 0.17  # a stop on its own lasts at least this long, so that a child hears it
BURST_SECONDS = 0.012
SHORTEST_RELEASE_SECONDS = 0.03  # enough to know the colour of a release
BURST_GAIN = 1.4  # at the loudest of the burst, against the vowel after it
BREATH_GAIN = 0.25
PREVOICE_SECONDS = 0.06
PREVOICE_GAIN = 0.3
PLACE_CONTRAST = 1.5
BURST_CONTRAST = 3.5  # a burst is too short to be heard as a pitch, so its colour may be deeper still
PAUSE_SECONDS = 0.3
# How a release sounds by where it is made, in dB by pitch in Hz, over the colour of the voice's own release: the
# lips leave that as it is, flat and falling above the vowel's formants; the ridge behind the teeth rises to the
# highest pitches; the soft palate gathers it into one compact peak in the middle.
PLACES = {
    "lips": lambda hertz: np.zeros_like(hertz),
    "ridge": lambda hertz: -7 * np.log2(4000 / np.clip(hertz, 250, 4000)),
    "palate": lambda hertz: 16 * (np.exp(-0.5 * (np.log2(np.maximum(hertz, 1) / 1800) / 0.45) ** 2) - 1),
}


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
    pieces = [piece for part in parts for piece in (pause, _finished(part.samples, 0.002, 0.01, LOUDNESS, part))]
    # Each sentence is as loud as the others; the whole is as loud as every other clip.
    return shaping.levelled(np.concatenate(pieces[1:]), LOUDNESS) if len(parts) > 1 else pieces[1]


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
        stop, following = spoken.samples[start:end], spoken.samples[end:]
        voiced = phones[last] in voice.get("prevoiced", "").split()
        place = voice.get("places", {}).get(phones[last])
        return _finished(_stop(voice["stops"][phones[last]], stop, following, voiced, place), 0.001, 0.1, LOUDNESS)
    # Anything else cannot be heard without the first moment of what follows it.
    released = spoken.samples[start : end + int(RELEASE_SECONDS * RATE)]
    return _finished(released, 0.002, RELEASE_SECONDS * 0.7, LOUDNESS)


def _stop(breath_seconds, stop, following, prevoiced=False, place=None):
    """The voice's own release of the stop, breath for as long as the voice waits, then a short neutral vowel.

    Where a stop is made, the lips, the ridge behind the teeth or the soft palate, shapes the spectrum of its release
    and the first moment of the vowel, so both are the voice's own. Said on its own, the voice hardly waits before
    the vowel, and a p without its breath sounds like a b: the breath is noise of the release's colour. A b, d or
    g that does not breathe opens faintly, and its own release says best where it is made: a b made to burst as
    loud as a t sounds like a d. Where a language voices its b, d and g before they open, they keep the voice of
    their closure. A made burst and breath take the spectrum of their `place` over the colour of the release: noise
    coloured by the release alone carries the vowel's formants, which every place shares."""
    breath_length = int(float(breath_seconds) * RATE)
    burst_length = int(BURST_SECONDS * RATE)
    vowel = following[: max(int(RELEASE_SECONDS * RATE), int(STOP_SECONDS * RATE) - burst_length - breath_length)]
    level = shaping.loudness(vowel)
    release, closure = _release(stop), np.zeros(0)
    if not breath_length and not prevoiced:
        return np.concatenate([audio.faded(release, RATE, 0.0005, 0.001), audio.faded(vowel, RATE, 0.004, 0.001)])
    if prevoiced:
        # Heard through the cheeks, the voice of a closure is low and faint.
        closure = _below(shaping.held(stop, int(PREVOICE_SECONDS * RATE)), 500)
        closure = audio.faded(closure * PREVOICE_GAIN * audio.rms(vowel) / audio.rms(closure), RATE, 0.01, 0.002)
    times = np.arange(burst_length) / RATE
    length = max(len(release), burst_length + breath_length)
    burst = _above(_placed(shaping.hissed(release, length, BURST_CONTRAST), place), 500)[:burst_length]
    burst *= np.exp(-times / (BURST_SECONDS / 4))
    burst *= BURST_GAIN * level / np.abs(burst).max()
    breath = np.zeros(0)
    if breath_length:
        breath = _placed(shaping.hissed(release, length, PLACE_CONTRAST, seed=1), place)
        breath = _above(breath, 500)[burst_length : burst_length + breath_length]
        breath *= BREATH_GAIN * level / audio.rms(breath) * np.linspace(1, 0.6, breath_length)
    burst = audio.faded(burst, RATE, 0.0005, 0.001)
    return np.concatenate([closure, burst, breath, audio.faded(vowel, RATE, 0.004, 0.001)])


def _above(samples, hertz):
    """Without what lies below the pitch: a release has no voice, and noise as low as a voice would buzz like one."""
    pitches = np.fft.rfftfreq(len(samples), 1 / RATE)
    return np.fft.irfft(np.fft.rfft(samples) * np.clip((pitches - hertz / 2) / (hertz / 2), 0, 1), len(samples))


def _placed(samples, place):
    if place is None:
        return samples
    if place not in PLACES:
        raise AssetError(f"a stop is made at one of {', '.join(PLACES)}, not at '{place}'")
    pitches = np.fft.rfftfreq(len(samples), 1 / RATE)
    return np.fft.irfft(np.fft.rfft(samples) * 10 ** (PLACES[place](pitches) / 20), len(samples))


def _below(samples, hertz):
    pitches = np.fft.rfftfreq(len(samples), 1 / RATE)
    return np.fft.irfft(np.fft.rfft(samples) * np.clip((2 * hertz - pitches) / hertz, 0, 1), len(samples))


def _release(stop):
    """From where the closure of a stop ends, in the last rise of its loudness, to where the vowel starts."""
    size = int(0.0025 * RATE)
    frames = stop[len(stop) % size :].reshape(-1, size)
    powers = 10 * np.log10(np.mean(frames**2, axis=1) + 1e-15)
    closed = np.flatnonzero(powers < np.percentile(powers, 10) + 10)
    begin = len(stop) % size + (closed[-1] + 1) * size if len(closed) else 0
    return stop[min(begin, len(stop) - int(SHORTEST_RELEASE_SECONDS * RATE)) :]


def _finished(samples, fade_in, fade_out, loudness, spoken=None):
    """Evenly loud, from what is heard first to what is heard last. `spoken` labels where the voice starts a word."""
    if not samples.any():
        raise AssetError("the voice says nothing for it")
    loud = shaping.levelled(samples, loudness)
    started = shaping.started(loud, spoken.boundaries[0] if spoken and spoken.boundaries else 0)
    return shaping.levelled(audio.faded(started, RATE, fade_in, fade_out), loudness)
