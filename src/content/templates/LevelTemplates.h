#pragma once

#include "content/LevelSettings.h"

/// The named templates that a level's "template:" line chooses from, and the base settings of each kind of game. Both
/// are rows of the levels files under "games/", read at their first use; docs/levels.md describes the rows.
namespace WendraGame::LevelTemplates {

/// Runs the template of exactly this name on the tree. Throws, changing nothing, when there is none.
void ApplyTemplateSettings(LevelSettings& settings, std::string_view templateName);

/// Builds a template's tree and caches it. Callers want `LevelSettings::GetAddTemplate`.
const LevelSettings& AddTemplate(std::string_view templateName);

std::vector<std::string_view> GetTemplateNames();

}
