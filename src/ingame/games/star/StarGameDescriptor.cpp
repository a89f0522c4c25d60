/*
 * Registers the star game with its one module and scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind STAR_KINDS[] = {
    {IngameModule::StarGame, SceneName::StarGame},
};

}

WENDRA_GAME(StarGame, {.kinds = STAR_KINDS});

}
