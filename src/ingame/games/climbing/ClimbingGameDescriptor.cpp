/*
 * Registers the climbing game with one kind: its module and its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind CLIMBING_KINDS[] = {{IngameModule::ClimbingGame, SceneName::ClimbingGame}};

}

WENDRA_GAME(ClimbingGame, {.kinds = CLIMBING_KINDS});

}
