"""The speech synthesisers. Each turns a list of utterances into a list of Spoken."""

import io
import re
import tempfile
import wave
from pathlib import Path
from typing import NamedTuple

import numpy as np

from . import shaping
from .jobs import AssetError, run

RATE = 22050

# Statistical voices take their pace as a parameter of their own; the others as a stretch of every duration.
FESTIVAL_PRELUDE = """
(voice_{voice})
(set! own_params (if (boundp 'hts_engine_params) hts_engine_params))
(define (use_stand_in segment)
  (let ((row (assoc_string (string-append (item.name segment) "-" (item.feat segment "n.name")) '({stand_ins}))))
    (if row (item.set_feat segment "us_diphone_left" (cadr row)))
    (if row (item.set_feat (item.next segment) "us_diphone_right" (car (cddr row))))))
(set! after_analysis_hooks (list (lambda (utt) (mapcar use_stand_in (utt.relation.items utt 'Segment)) utt)))
(define (say kind content slowness file)
  (Parameter.set 'Duration_Stretch slowness)
  (set! hts_engine_params (cons (list "-r" (/ 1 slowness)) own_params))
  (let ((utt (utt.synth (eval (list 'Utterance kind content)))))
    (utt.save.wave utt file 'riff)
    (format t "ends")
    (mapcar (lambda (segment) (format t " %f" (item.feat segment "end"))) (utt.relation.items utt 'Segment))
    (format t "\\n")))
"""


class Utterance(NamedTuple):
    content: object  # text, or a list of the voice's phones
    slowness: float


class Spoken(NamedTuple):
    samples: np.ndarray
    boundaries: list  # sample positions: where the first phone starts, then where each ends


def speak(voice, utterances):
    if "festival" in voice:
        return _festival(voice["festival"], voice.get("stand_ins", {}), utterances)
    return [_espeak(voice["espeak"], utterance) for utterance in utterances]


def _festival(voice, stand_ins, utterances):
    """One process for all of them, because loading the voice is what takes the time."""
    rows = ('("{}" "{}" "{}")'.format(missing, *other.split("-")) for missing, other in stand_ins.items())
    script = [FESTIVAL_PRELUDE.format(voice=voice, stand_ins=" ".join(rows))]
    for index, (content, slowness) in enumerate(utterances):
        if isinstance(content, list):
            # A made-up word that is pronounced as the phones.
            word = "xq" + "".join("bdfghklmnp"[int(digit)] for digit in str(index))
            phones = " ".join(f'(intern "{_quotable(phone)}")' for phone in content)
            script.append(f'(lex.add.entry (list "{word}" nil (list (list (list {phones}) 1))))')
            script.append(f'''(say 'Words '("{word}") {slowness} "{index}.wav")''')
        else:
            script.append(f'''(say 'Text "{_quotable(content)}" {slowness} "{index}.wav")''')

    with tempfile.TemporaryDirectory() as folder:
        Path(folder, "say.scm").write_text("\n".join(script), "latin-1")
        report = run("festival", "--heap", 1_000_000, "--batch", "say.scm", folder=folder).decode("latin-1")
        ends = re.findall(r"^ends(.*)", report, re.MULTILINE)
        if len(ends) != len(utterances):
            raise AssetError(f"the voice {voice} cannot say it")
        return [
            Spoken(_samples(Path(folder, f"{index}.wav").read_bytes()), [int(float(end) * RATE) for end in line.split()])
            for index, line in enumerate(ends)
        ]


def _espeak(voice, utterance):
    if isinstance(utterance.content, list):
        raise AssetError("an espeak voice takes its phonemes as text, as in '[[m:]]'")
    words_per_minute = round(175 / utterance.slowness)
    wav = run("espeak-ng", "--stdout", "-v", voice, "-s", words_per_minute, feed=utterance.content.encode())
    return Spoken(_samples(wav), [])


def _quotable(text):
    return re.sub(r'["\\]', "", text)


def _samples(wav):
    with wave.open(io.BytesIO(wav)) as reader:
        samples = np.frombuffer(reader.readframes(len(wav)), "<i2") / 32768
        return shaping.resampled(samples, reader.getframerate(), RATE)
