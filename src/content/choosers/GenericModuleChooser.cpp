/*
 * Gives generic levels a concrete module and thins out a list so that no two levels in it share
 * one. For a list, fixed and generic levels claim their modules from the same record of used ones,
 * so whichever level is handled first wins. The single-level path keeps no such record, and
 * separate calls may pick the same module.
 */
#include "content/choosers/GenericModuleChooser.h"

#include "content/GameLevel.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace WendraGame {

namespace {

bool Claim(IngameModule module, std::vector<IngameModule>& usedModules) {
    if (std::ranges::count(usedModules, module) > 0) return false;
    usedModules.push_back(module);
    return true;
}

// Shuffles a copy, so the level's own list keeps its order.
std::vector<IngameModule> ShuffledModules(const GameLevel& level) {
    auto modules = level.moduleSettings().possibleGameModules;
    Random::Shuffle(modules);
    return modules;
}

}

void DefaultGenericModuleChooser::ChooseGenericModules(LevelList& availableLevels, RandomSource*) {
    std::vector<IngameModule> usedModules;
    // Runs backwards because erasing then moves only levels that were already handled. It also
    // favours the end of the list: of two levels fixed to the same module, the later one stays.
    for (size_t i = availableLevels.size(); i-- > 0;) {
        GameLevel& level = *availableLevels[i];
        const bool keep = level.IsGeneric() ? SetRandomModule(level, ShuffledModules(level), usedModules)
                                            : Claim(level.moduleSettings().gameModule, usedModules);
        if (!keep) availableLevels.erase(availableLevels.begin() + i);
    }
}

void DefaultGenericModuleChooser::ChooseGenericModule(GameLevel& level, RandomSource* random) {
    if (!level.IsGeneric()) return;
    const auto& modules = level.moduleSettings().possibleGameModules;
    if (modules.empty()) throw OutOfRangeException(fmt::format("Level {} has no possible modules.", level.FullName()));

    const int count = static_cast<int>(modules.size());
    const int index = random ? random->Range(0, count) : Random::Range(0, count);
    LevelSettingsExtensions::SetBaseSettings(*level.settings, modules[index]);
}

// The module is claimed before its settings are applied, so after an exception it stays used and
// the caller drops the level.
bool DefaultGenericModuleChooser::SetRandomModule(GameLevel& level, const std::vector<IngameModule>& modules,
                                                  std::vector<IngameModule>& usedModules) {
    try {
        for (auto module = modules.rbegin(); module != modules.rend(); ++module) {
            if (!Claim(*module, usedModules)) continue;
            LevelSettingsExtensions::SetBaseSettings(*level.settings, *module);
            level.settings->ApplyOverrideSettings(level.overrideSettingsRawData);
            return true;
        }
    } catch (const Exception& error) {
        Log::Error("Exception while assigning random module for level {}", level.FullName());
        Log::Exception(error);
    }
    return false;
}

}
