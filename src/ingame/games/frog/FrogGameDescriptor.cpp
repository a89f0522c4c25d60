/*
 * Registers the frog game with a single kind, pairing its module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind FROG_KINDS[] = {
    {IngameModule::FrogGame, SceneName::FrogGame},
};

}

WENDRA_GAME(FrogGame, {.kinds = FROG_KINDS});

}
