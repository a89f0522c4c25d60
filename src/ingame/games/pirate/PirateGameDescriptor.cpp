/*
 * Registers the pirate game with one kind: its module and scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind PIRATE_KINDS[] = {{IngameModule::PirateGame, SceneName::PirateGame}};

}

WENDRA_GAME(PirateGame, {.kinds = PIRATE_KINDS});

}
