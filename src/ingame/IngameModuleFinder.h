#pragma once

#include "content/LevelEnums.h"
#include "shell/SceneName.h"

#include <string>

/// Which scene and which class play each kind of game. Both throw for `Generic` and for an unknown kind.
namespace WendraGame::IngameModuleFinder {

SceneName GetGameModuleScene(IngameModule type);
/// The name under which the scene's file lists its module.
std::string GetGameModuleType(IngameModule type);

}
