"""Which spoken clips the speech lists call for."""

from . import audio, clips, shaping, synthesis, vocabulary
from .jobs import AssetError, Job, Maker, read_table

VOICE_FILE = "voice.yaml"
STREAM_NAMES = "sound/streams"  # the name of each stream of levels, said to the child who picks it

CLIP = Maker(clips.make, batch=40, helpers=(audio, shaping, synthesis))


class Voices:
    """The voice of each language, from languages/<code>/voice.yaml."""

    def __init__(self, sources):
        self.by_language = {
            source.layer.removeprefix("languages/"): read_table(source.file, all_text=True)
            for source in sources
            if source.path == VOICE_FILE
        }

    def plan_list(self, source):
        jobs = []
        for name, entry in read_table(source.file, all_text=True).items():
            by_language = entry if isinstance(entry, dict) else {source.layer.removeprefix("languages/"): entry}
            for language, lines in by_language.items():
                jobs += self._plan_clips(source, name, language, lines if isinstance(lines, list) else [lines])
        return jobs

    def plan_items(self, sources, listed):
        """A clip for each item of the levels, unless one of the `listed` jobs already says it in its own way."""
        taken = {job.output for job in listed}
        jobs = []
        for language, voice in self.by_language.items():
            layer = f"languages/{language}"
            texts = {s.path.lower(): s for s in sources if s.layer == layer and s.path.startswith("levels/")}
            for source in texts.values():
                for item in dict.fromkeys(vocabulary.items(source, texts)):
                    jobs.append(Job(f"{layer}/{voice['items']}/{item}.ogg", source, (voice, item), CLIP))
                for stream, title in vocabulary.stream_titles(source).items():
                    jobs.append(Job(f"{layer}/{STREAM_NAMES}/{stream}.ogg", source, (voice, title), CLIP))
        return [job for job in jobs if job.output not in taken]

    def _plan_clips(self, source, name, language, lines):
        if language not in self.by_language:
            raise AssetError(f"{source}: '{name}' needs a language that has a voice, as in {{en: Hello!, fi: Hei!}}")
        layer = f"languages/{language}" if source.layer == "common" else source.layer
        names = [name] + [f"{name}${number}" for number in range(2, len(lines) + 1)]
        return [
            Job(source.beside(f"{variant}.ogg", layer), source, (self.by_language[language], line or name), CLIP)
            for variant, line in zip(names, lines)
        ]
