/*
 * Gives the colour memory task its single kind, a module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind MEMORY_TASK_KINDS[] = {
    {IngameModule::MemoryTaskColours, SceneName::MemoryTaskColours},
};

}

WENDRA_GAME(MemoryTaskColours, {.kinds = MEMORY_TASK_KINDS});

}
