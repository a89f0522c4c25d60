"""Sound effects, synthesised from recipes. A recipe is a list of tones that sound together."""

import re
from dataclasses import dataclass, replace

import numpy as np

from . import audio
from .jobs import AssetError, Job, Maker, read_table

RATE = 32000
PEAK = 0.5

# Each wave as its partials: (multiple of the pitch, strength, how much faster than the tone it dies away).
WAVES = {
    "sine": [(1, 1, 0)],
    "triangle": [(n, (-1) ** (n // 2) / n**2, 0) for n in (1, 3, 5, 7)],
    "square": [(n, 1 / n, 0) for n in (1, 3, 5, 7, 9)],
    "saw": [(n, 0.7 / n, 0) for n in range(1, 11)],
    "horn": [(1, 0.7, 0), (2, 0.5, 0.3), (3, 0.35, 0.6), (4, 0.18, 1), (5, 0.08, 1.5)],
    "bell": [(1, 1, 0), (2, 0.35, 2), (3.01, 0.2, 5), (4.2, 0.1, 9), (5.43, 0.05, 14)],
    "marimba": [(1, 1, 0), (4, 0.3, 14), (9.2, 0.08, 40)],
    "pluck": [(n, 0.8 / n**1.4, 2 * (n - 1)) for n in range(1, 8)],
}
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


@dataclass
class Tone:
    wave: str = "sine"
    pitch: object = 440  # hertz or a note such as "F#5"; a list of them glides
    notes: str = ""  # plays the tone once for each, `step` seconds apart; "-" is a rest
    step: float = 0.1
    at: float = 0
    length: float = 0.3
    attack: float = 0.004
    decay: float = 4  # how steeply it dies away over its length; 0 holds
    gain: float = 1
    vibrato: tuple = (0, 0)  # hertz, and depth as a share of the pitch
    tremolo: tuple = (0, 0)  # hertz, and depth as a share of the volume


def plan(source):
    return [Job(source.beside(f"{name}.ogg"), source, tones, EFFECT) for name, tones in read_table(source.file).items()]


def _make(batch):
    for recipe, target in batch:
        tones = [Tone(**fields) for fields in (recipe if isinstance(recipe, list) else [recipe])]
        notes = [note for tone in tones for note in _notes(tone)]
        mix = np.zeros(int(max(note.at + note.length for note in notes) * RATE) + 2)
        for seed, note in enumerate(notes):
            samples = _render(note, seed)
            mix[int(note.at * RATE) :][: len(samples)] += samples
        peak = PEAK * min(1, max(tone.gain for tone in tones))
        audio.save(mix * peak / np.abs(mix).max(), RATE, target)


EFFECT = Maker(_make, batch=4, helpers=(audio,))


def _notes(tone):
    pitches = str(tone.notes).split() or [tone.pitch]
    return [replace(tone, pitch=pitch, at=tone.at + i * tone.step) for i, pitch in enumerate(pitches) if pitch != "-"]


def _hertz(pitch):
    note = re.fullmatch(r"([A-G])([#b]?)(\d)", str(pitch))
    if not note:
        return float(pitch)
    semitone = SEMITONES[note[1]] + {"#": 1, "b": -1, "": 0}[note[2]] + 12 * int(note[3])
    return 440 * 2 ** ((semitone - 57) / 12)


def _render(tone, seed):
    times = np.arange(int(tone.length * RATE)) / RATE
    progress = times / tone.length
    glide = np.log([_hertz(pitch) for pitch in (tone.pitch if isinstance(tone.pitch, list) else [tone.pitch])])
    hertz = np.exp(np.interp(progress, np.linspace(0, 1, len(glide)), glide))
    hertz *= 1 + tone.vibrato[1] * np.sin(2 * np.pi * tone.vibrato[0] * times)
    samples = _noise(hertz, seed) if tone.wave == "noise" else _partials(tone.wave, hertz, progress)
    samples *= 1 - tone.tremolo[1] * np.sin(np.pi * tone.tremolo[0] * times) ** 2
    samples *= tone.gain * np.exp(-tone.decay * np.maximum(0, times - tone.attack) / tone.length)
    return audio.faded(samples, RATE, max(tone.attack, 0.001), tone.length / 5)


def _partials(wave, hertz, progress):
    if wave not in WAVES:
        raise AssetError(f"'{wave}' is not a wave; use noise, {', '.join(WAVES)}")
    phase = 2 * np.pi * np.cumsum(hertz) / RATE
    return sum(
        strength * np.sin(phase * multiple) * np.exp(-damping * progress) * (hertz * multiple < RATE / 2)
        for multiple, strength, damping in WAVES[wave]
    )


def _noise(hertz, seed):
    """A band of noise about an octave wide that follows the pitch."""
    points_per_cycle = 0.9
    cycles = np.cumsum(hertz) / RATE
    points = np.random.default_rng(seed).normal(size=(2, int(cycles[-1] * points_per_cycle) + 2))
    in_phase, quadrature = (np.interp(cycles * points_per_cycle, np.arange(len(row)), row) for row in points)
    return 0.5 * (in_phase * np.sin(2 * np.pi * cycles) + quadrature * np.cos(2 * np.pi * cycles))
