/*
 * Registers the demo as one kind, its ingame module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind MINIMAL_PAIR_KINDS[] = {{IngameModule::MinimalPairDemo, SceneName::MinimalPairDemo}};

}

WENDRA_GAME(MinimalPairDemo, {.kinds = MINIMAL_PAIR_KINDS});

}
