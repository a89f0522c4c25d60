/*
 * Registers the cooking game, tying its ingame module to its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind COOKING_KINDS[] = {
    {IngameModule::CookingGame, SceneName::CookingGame},
};

}

WENDRA_GAME(CookingGame, {.kinds = COOKING_KINDS});

}
