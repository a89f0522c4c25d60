"""Decides which files the sources call for."""

import os
from collections import defaultdict
from pathlib import Path

from . import effects, music, patterns, pictures, sources, speech, stimuli, version
from .jobs import AssetError, Job

SOUND_EXTENSIONS = (".ogg", ".wav")
PICTURE_EXTENSIONS = (".png", ".jpg")

LOCALES = "en fi en_us fr pt_br no sv sv_fi de nl kl el".split()
SHEETS = "WendraCorvane Servers Quests HousePassCode BadWords".split()

FONT_FOLDER = Path("/usr/share/fonts/truetype")
FONTS = {
    "Andika": "andika/Andika-Regular.ttf",
    "Andika-Bold": "andika/Andika-Bold.ttf",
    "Andika-Italic": "andika/Andika-Italic.ttf",
    "Andika-BoldItalic": "andika/Andika-BoldItalic.ttf",
    "DejaVuSans": "dejavu/DejaVuSans.ttf",
}


def make(project, edition, version_name):
    found = sources.find(project)
    voices = speech.Voices(found)
    planners = {
        ".svg": pictures.plan_drawing,
        ".pictures.yaml": pictures.plan_list,
        ".effects.yaml": effects.plan,
        ".stimuli.yaml": stimuli.plan,
        ".abc": music.plan,
        ".stars.yaml": patterns.plan,
        ".speech.yaml": voices.plan_list,
        speech.VOICE_FILE: lambda source: [],
    }
    copied, generated = [], []
    for source in found:
        planner = next((planner for ending, planner in planners.items() if source.path.endswith(ending)), None)
        if planner:
            generated += planner(source)
        else:
            copied.append(Job(f"{source.layer}/{source.path}", source, source.file.read_bytes()))
    generated += pictures.plan_mentions(copied) + voices.plan_items(found, generated)

    jobs = _without_repeats(copied + _not_replaced(generated, copied))
    jobs += _indexes(jobs) + _missing_sheets(jobs) + _fonts()
    texts = version.texts(project, edition, version_name)
    return jobs + [Job(f"common/{name}.txt", "the version", text.encode()) for name, text in texts.items()]


def _resource(job):
    """How the game knows the file: without letter case, and by kind rather than extension."""
    stem, extension = os.path.splitext(job.output.lower())
    return stem, next((kind for kind in (SOUND_EXTENSIONS, PICTURE_EXTENSIONS) if extension in kind), extension)


def _not_replaced(generated, copied):
    """A recording or a finished picture takes the place of the generated one."""
    supplied = {_resource(job) for job in copied}
    return [job for job in generated if _resource(job) not in supplied]


def _without_repeats(jobs):
    first = {}
    for job in jobs:
        other = first.setdefault(_resource(job), job)
        if other.recipe != job.recipe:
            raise AssetError(f"{job.origin} and {other.origin} both make {job.output}")
    return list(first.values())


def _indexes(jobs):
    """Each layer's text "resources", which lists its sounds and pictures."""
    paths = defaultdict(list)
    for job in jobs:
        *layer, path = job.output.split("/", 2 if job.output.startswith(("languages/", "editions/")) else 1)
        if path.lower().endswith(SOUND_EXTENSIONS + PICTURE_EXTENSIONS):
            paths["/".join(layer)].append(path + "\n")
    return [Job(f"{layer}/resources.txt", layer, "".join(sorted(lines)).encode()) for layer, lines in paths.items()]


def _missing_sheets(jobs):
    """An empty sheet falls back on English key by key, but a missing one gives no text at all."""
    written = {job.output for job in jobs}
    sheets = (f"common/texts/{locale}/{sheet}.txt" for locale in LOCALES for sheet in SHEETS)
    return [Job(sheet, "the text sheets", b"") for sheet in sheets if sheet not in written]


def _fonts():
    try:
        return [Job(f"common/fonts/{name}.ttf", file, (FONT_FOLDER / file).read_bytes()) for name, file in FONTS.items()]
    except FileNotFoundError as error:
        raise AssetError(f"{error.filename} is not installed; ./play installs what the build needs") from error
