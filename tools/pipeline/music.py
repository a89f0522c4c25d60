"""Tunes in ABC notation, played on a General MIDI sound font."""

import math
import re

import numpy as np

from . import audio
from .jobs import AssetError, Job, Maker, run

RATE = 32000
SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
TICKS_PER_BEAT = 480
LOOP_LOUDNESS = 0.045
JINGLE_PEAK = 0.5


def plan(source):
    loops = source.path.lower().startswith("music/")
    return [Job(source.output(".ogg"), source, (source.file.read_text(), loops), TUNE)]


def _make(batch):
    for (abc, loops), target in batch:
        score, midi, wav = (target.with_suffix(suffix) for suffix in (".abc", ".mid", ".wav"))
        score.write_text(abc)
        report = run("abc2midi", score, "-o", midi).decode()
        if complaints := re.findall(r"^(?:Error|Warning.*Bar).*", report, re.MULTILINE):
            raise AssetError("; ".join(complaints[:3]))
        run("fluidsynth", "-niq", "-g", 0.5, "-r", RATE, "-o", "synth.reverb.room-size=0.6", "-F", wav, SOUND_FONT, midi)
        samples = audio.decode(wav.read_bytes(), RATE)
        audio.save(_loop(samples, _seconds(abc, midi)) if loops else _jingle(samples), RATE, target)


TUNE = Maker(_make, helpers=(audio,))


def _seconds(abc, midi):
    """To the end of the beat in which the last note stops."""
    tempo = re.search(r"^Q: *1/4 *= *(\d+)", abc, re.MULTILINE)
    if not tempo:
        raise AssetError("give the tempo as Q:1/4=<beats a minute>")
    notes = re.findall(r"^\d+ (\d+) ", run("midi2abc", midi, "-midigram").decode(), re.MULTILINE)
    return math.ceil(max(map(int, notes)) / TICKS_PER_BEAT - 0.05) * 60 / int(tempo[1])


def _loop(samples, seconds):
    """The last notes ring on over the beginning, so that the join cannot be heard."""
    length = int(seconds * RATE)
    loop = np.pad(samples, (0, -len(samples) % length)).reshape(-1, length).sum(axis=0)
    return loop * LOOP_LOUDNESS / audio.rms(loop)


def _jingle(samples):
    samples = samples * JINGLE_PEAK / np.abs(samples).max()
    return audio.faded(samples[: np.flatnonzero(np.abs(samples) > 0.003)[-1]], RATE, 0.001, 0.1)
