#pragma once

#include "content/GameLevel.h"

/// The lines of a levels file that concern one level only and need nothing else of the file.
namespace WendraGame::LevelLines {

/// The trimmed rest of a line that begins with `key`.
std::optional<std::string> ValueAfter(std::string_view line, std::string_view key);

struct KeyAndValue {
    std::string key;
    std::string value;
};

/// The trimmed texts on both sides of the first separator; nothing when there is none.
std::optional<KeyAndValue> SplitAt(std::string_view line, char separator);

/// Applies a line such as "soundFolder: x" at once and cancels the pending override that it replaces.
/// False when the line is no shortcut.
bool CheckShortCuts(GameLevel& level, std::string_view line);

/// Apply "name=value|name=value" lists, whose names must be known to the level's game or adaptation.
void AddOverrideModuleParams(GameLevel& level, int lineNumber, std::string_view moduleParamsRaw);
void AddOverrideAdaptationParams(GameLevel& level, int lineNumber, std::string_view adaptationParamsRaw);

}
