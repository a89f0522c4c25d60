#pragma once

#include "content/LevelSettings.h"

/// The named recipes that a level's "template:" line chooses from.
namespace WendraGame::LevelTemplates {

/// Runs the recipe of exactly this name on the tree. Throws, changing nothing, when there is none.
void ApplyTemplateSettings(LevelSettings& settings, std::string_view templateName);

/// Builds a template's tree and caches it. Callers want `LevelSettings::GetAddTemplate`.
const LevelSettings& AddTemplate(std::string_view templateName);

std::vector<std::string_view> GetTemplateNames();

}
