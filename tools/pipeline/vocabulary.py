"""Finds the letters, syllables and words that a language's levels ask a child to hear."""

import re
from dataclasses import dataclass, field

from .jobs import AssetError


@dataclass
class Level:
    settings: str = ""
    content: list = field(default_factory=list)

    def is_spoken(self):
        """Whether its content is words to say. The temple game's content names its symbols, which it never says."""
        return not re.search(r"^template:\s*TempleGame\b", self.settings, re.MULTILINE)

    def is_free_forming(self):
        return bool(re.search(r"^template:\s*FreestyleForming\b", self.settings, re.MULTILINE))

    def is_spelled_out(self):
        """Whether each line gives the parts of one word, as the writing game and the join demonstration take them."""
        writing = "template: WordForming" in self.settings and not re.search(r"\badaptation:", self.settings)
        return writing or "template: JoinDemo" in self.settings


# A category of a category level: its flag, its name, then the members that the child picks.
_CATEGORY = re.compile(r"\s*\d+\s*\|[^|]*\|([^|]*)")


def items(source, texts):
    """The names of the clips that one levels file needs. `texts` has the files it may include, by path."""
    for level in filter(Level.is_spoken, _levels(source, texts)):
        for line in level.content:
            category = _CATEGORY.match(line)
            if category:
                line = category.group(1)
            if level.is_free_forming():
                # The letters to build with, then the words to find, with the letters shown of them in brackets.
                line = line.replace("[", "").replace("]", "").replace("|", " ")
            answers = re.sub(r'\w+="[^"]*"|\(.*?\)|\[.*?\]|[{}*"]', "", line).split("|")[0].lower()
            parts = re.split(r"[,\s]+", answers.strip())
            words = parts + ["".join(parts)] if level.is_spelled_out() else parts
            for word in words:
                yield from filter(str.isalpha, [word.replace("-", ""), *word.split("-")])


def stream_titles(source):
    """Each stream of a levels file, with the words that name it to a parent: its description, or else its name."""
    titles, stream = {}, None
    lines = list(map(str.strip, source.file.read_text("utf-8-sig").splitlines()))
    # Other lists beside the levels files use "#" for their comments.
    if not any(line.startswith("content:") for line in lines):
        return titles
    for line in lines:
        if line.startswith("[StreamSettings:") and "]" in line:
            stream = line[len("[StreamSettings:") : line.index("]")]
            titles.setdefault(stream, stream)
        elif line.startswith(("#", "[", "%")):
            stream = None
            if line.startswith("#") and ":" in line:
                titles.setdefault(line[1 : line.index(":")], line[1 : line.index(":")])
        elif stream is not None and line.startswith("description:"):
            titles[stream] = line.removeprefix("description:").strip() or stream
    return titles


def _levels(source, texts):
    levels = []
    in_content = False
    for line in map(str.strip, source.file.read_text("utf-8-sig").splitlines()):
        if line.startswith(("#", "[", "%")):
            levels.append(Level())
            in_content = False
        elif levels and not _is_comment(line) and not line.startswith("group:"):
            if line.startswith("content:"):
                in_content = True
                line = line.removeprefix("content:").strip()
            if not in_content:
                levels[-1].settings += line + "\n"
            elif line.startswith("file:"):
                levels[-1].content += _included(source, line.removeprefix("file:").strip(), texts)
            else:
                levels[-1].content.append(line)
    return levels


def _included(source, path, texts):
    if path.lower() not in texts:
        raise AssetError(f"{source}: there is no {path} in the same language")
    lines = map(str.strip, texts[path.lower()].file.read_text("utf-8-sig").splitlines())
    return [line for line in lines if not _is_comment(line)]


def _is_comment(line):
    return line.startswith((";", "//"))
