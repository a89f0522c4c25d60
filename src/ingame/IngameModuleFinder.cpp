/*
 * Looks up the scene and the class name for a kind of game in the descriptors, after CheckIsPlayed
 * has thrown for kinds that cannot be played.
 */
#include "ingame/IngameModuleFinder.h"

#include "content/games/GameDescriptor.h"
#include "engine/base/Exceptions.h"

namespace WendraGame::IngameModuleFinder {
namespace {

void CheckIsPlayed(IngameModule type) {
    if (type == IngameModule::Generic) throw InvalidOperationException("Cannot instantiate Generic module");
    if (!GameDescriptors::FindGame(type)) throw NotSupportedException("Unknown module type " + EnumName(type));
}

}

SceneName GetGameModuleScene(IngameModule type) {
    CheckIsPlayed(type);
    return GameDescriptors::FindKind(type)->scene;
}

std::string GetGameModuleType(IngameModule type) {
    // The check must come first, because FindGame finds nothing for an unknown kind.
    CheckIsPlayed(type);
    return std::string(GameDescriptors::FindGame(type)->className);
}

}
