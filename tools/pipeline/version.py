"""The texts "version" and "buildversion"."""

import re
import subprocess
import time
from pathlib import Path

EDITIONS_HEADER = Path(__file__).resolve().parents[2] / "src/core/GameID.h"
SECONDS_FROM_YEAR_1_TO_1970 = 62_135_596_800
TICKS_PER_SECOND = 10_000_000


def build_time(project):
    """Unix seconds of the commit being built, or of the start of today outside a repository."""
    try:
        command = ["git", "-C", project, "log", "-1", "--format=%ct"]
        return int(subprocess.run(command, capture_output=True).stdout)
    except (FileNotFoundError, ValueError):
        return int(time.time()) // 86400 * 86400


def texts(project, edition, version_name):
    seconds = build_time(project)
    major, minor, patch = (int(part) for part in version_name.split("."))
    number = re.search(rf"\b{re.escape(edition)} = (-?\d+)", EDITIONS_HEADER.read_text())
    fields = {
        "gameID": number[1] if number else 0,
        "versionCode": major * 10000 + minor * 100 + patch,
        "versionName": version_name,
        "gameName": edition,
        "updateServer": "",
        "date": time.strftime("%Y/%m/%d %H:%M:%S", time.gmtime(seconds)),
        "platform": "Linux_x64",
    }
    return {
        "version": "\n".join(f"{key}={value}" for key, value in fields.items()),
        "buildversion": str((seconds + SECONDS_FROM_YEAR_1_TO_1970) * TICKS_PER_SECOND),
    }
