/*
 * Registers the game with one kind, which pairs module and scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind FLOW_KINDS[] = {
    {IngameModule::FlowGame, SceneName::FlowGame},
};

}

WENDRA_GAME(FlowGame, {.kinds = FLOW_KINDS});

}
