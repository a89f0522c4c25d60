#pragma once

#include "core/run/SceneName.h"
#include "data/LevelEnums.h"

#include <string>

/// Which scene and which class play each kind of game, as the games' descriptors say. Both throw for `Generic` and
/// for a kind that no game plays.
namespace WendraGame::IngameModuleFinder {

SceneName GetGameModuleScene(IngameModule type);
/// The name under which the scene's file lists its module.
std::string GetGameModuleType(IngameModule type);

}
