/*
 * Declares JoinDemo with a single kind, pairing its module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind JOIN_DEMO_KINDS[] = {{IngameModule::JoinDemo, SceneName::JoinDemo}};

}

WENDRA_GAME(JoinDemo, {.kinds = JOIN_DEMO_KINDS});

}
