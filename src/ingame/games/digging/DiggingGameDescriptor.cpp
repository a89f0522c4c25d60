/*
 * Registers the digging game with its one module and scene pairing.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind DIGGING_KINDS[] = {{IngameModule::DiggingGame, SceneName::DiggingGame}};

}

WENDRA_GAME(DiggingGame, {.kinds = DIGGING_KINDS});

}
