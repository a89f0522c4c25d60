/*
 * Ties the MemoryGame module to its scene as its one kind.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind MEMORY_KINDS[] = {
    {IngameModule::MemoryGame, SceneName::MemoryGame},
};

}

WENDRA_GAME(MemoryGame, {.kinds = MEMORY_KINDS});

}
