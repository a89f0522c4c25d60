#!/usr/bin/env python3
"""Writes the adventure map's quests from tools/quests.yaml: the catalogue, the templates of the givers and the things
the quests need, the texts of the "Quests" sheet in each language, and the speech lists that read every line aloud."""

import re
import sys
from pathlib import Path

import yaml

ROOT = Path(__file__).resolve().parent.parent
LANGUAGES = ("en", "fi")
HEADER = "# Written by tools/make_quests.py from tools/quests.yaml; change that list instead.\n"
# The speaker markers of a dialogue text, as the conversation panel reads them.
# Where a text parts for the children who read sentences and those who do not yet.
SPLIT = "+++"
MARKER = re.compile(r"\[(?:L|P|R|C|@INTRO)(?::[^\]]*)?\]", re.IGNORECASE)
TEXT_FIELDS = {
    "intro": "introTexts",
    "inProgress": "introInProgressTexts",
    "readyToTurnIn": "introReadyToTurnInText",
    "needToOpenLock": "introNeedToOpenLockText",
    "completion": "completionTexts",
    "laterLock": "completionTextsLaterLock",
    "laterIntro": "completionTextsLaterIntro",
    "locked": "lockedTexts",
}


def lines_of(text):
    """The spoken lines of a dialogue text, in order, without markers or mark-up."""
    if not MARKER.search(text):
        return [text]
    parts = MARKER.split(text)[1:]
    return [re.sub(r"<[^>]*>", "", part).replace("\\n", " ").strip() for part in parts]


def reading_parts(text):
    """The parts of a text split by reading level ("+++" after its first character), each spoken by clips of its own:
    the key's for the first part, and the key with "_part" and the part's number for each later one."""
    parts = text.split(SPLIT) if text.find(SPLIT) >= 1 else [text]
    return [("" if number == 0 else f"_part{number}", part) for number, part in enumerate(parts)]


def as_list(value):
    if value is None:
        return []
    return value if isinstance(value, list) else [value]


def template(kind, name, picture, base):
    # A figure of its own, written by hand, is named by its template.
    if isinstance(picture, dict):
        return f"res:{picture['template']}"
    path = f"adventuremap/quests/{kind}/{name}"
    body = {"template": f"adventuremap/quests/{base}", "with": {"path": path, "picture": f"emoji/{picture}",
                                                                 "label": name}}
    target = ROOT / "assets/common" / f"{path}.yaml"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(HEADER + yaml.safe_dump(body, sort_keys=False, width=120, default_flow_style=None))
    return f"res:{path}"


def make(source):
    spec = yaml.safe_load(source.read_text())
    givers = {name: template("givers", name, picture, "Giver") for name, picture in spec["givers"].items()}
    things = {name: template("keys", name, picture, "Key") for name, picture in spec["things"].items()}
    locks = {name: template("locks", name, lock if "template" in lock else lock["picture"], lock.get("base"))
             for name, lock in spec["locks"].items()}
    texts = {language: [] for language in LANGUAGES}
    speech = {language: {} for language in LANGUAGES}

    def add_text(key, by_language):
        for language in LANGUAGES:
            text = by_language[language]
            if "\n" in text:
                raise SystemExit(f"{key} ({language}): a text is one line; '\\n' breaks it in the panel")
            texts[language].append(f"{key}={text}")
            for suffix, part in reading_parts(text):
                for index, line in enumerate(lines_of(part), start=1):
                    speech[language][f"{key}{suffix}_{index}"] = line
        return f"@{key}"

    catalogue = []
    seen = set()
    for quest in spec["quests"]:
        qid = quest["id"]
        if qid in seen:
            raise SystemExit(f"quest {qid} is listed twice")
        seen.add(qid)
        for language in LANGUAGES:
            if language not in quest:
                raise SystemExit(f"quest {qid} has no {language} texts")
        asset = {"name": quest.get("name", qid), "questId": qid, "questPriority": quest.get("priority", 0),
                 "questIntroTemplate": givers[quest["giver"]], "questLockTemplate": locks[quest["lock"]]}
        if quest.get("filter"):
            asset["filter"] = quest["filter"]
        if quest.get("fetch"):
            asset["isFetchQuest"] = True
        if "lockMustBeVisited" in quest:
            asset["lockMustBeVisited"] = quest["lockMustBeVisited"]
        if quest.get("banner") is False:
            asset["showCompletionBanner"] = False
        # Seconds before the banner covers the map, for a lock whose opening is worth watching.
        if "bannerDelay" in quest:
            asset["delayCompletionBanner"] = quest["bannerDelay"]
        for field, asset_field in TEXT_FIELDS.items():
            counts = {language: len(as_list(quest[language].get(field))) for language in LANGUAGES}
            if len(set(counts.values())) != 1:
                raise SystemExit(f"quest {qid}: '{field}' has {counts} texts")
            entries = []
            for index in range(counts["en"]):
                key = f"quest_{qid}_{field}" + (f"_{index + 1}" if counts["en"] > 1 else "")
                entries.append(add_text(key, {language: as_list(quest[language][field])[index]
                                              for language in LANGUAGES}))
            if entries:
                asset[asset_field] = entries
        keys = []
        for index, key in enumerate(quest.get("keys", [])):
            text_key = f"quest_{qid}_key_{key['id']}"
            said = add_text(text_key, {language: quest[language]["keys"][index] for language in LANGUAGES})
            keys.append({"keyID": key["id"], "completionText": said, "keyTemplate": things[key["thing"]]})
            if key.get("hide") is False:
                keys[-1]["hideAfterCompletion"] = False
        if keys:
            asset["questKeys"] = keys
        catalogue.append(asset)

    target = ROOT / "assets/common/adventuremap/QuestAssets.yaml"
    target.write_text(HEADER + "# The quests of the adventure map, in the order they are offered among equals.\n" +
                      yaml.safe_dump({"questAssets": catalogue}, sort_keys=False, width=120, allow_unicode=True))
    for language in LANGUAGES:
        sheet = ROOT / f"assets/common/texts/{language}/Quests/quests.txt"
        sheet.write_text(HEADER + "\n".join(texts[language]) + "\n", encoding="utf-8")
        spoken = ROOT / f"assets/languages/{language}/sound/quests/quests.speech.yaml"
        spoken.parent.mkdir(parents=True, exist_ok=True)
        spoken.write_text(HEADER + yaml.safe_dump(speech[language], sort_keys=False, width=120, allow_unicode=True),
                          encoding="utf-8")
    print(f"wrote {len(catalogue)} quests")


if __name__ == "__main__":
    make(Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "tools/quests.yaml")
