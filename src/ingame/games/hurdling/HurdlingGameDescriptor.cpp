/*
 * Registers the hurdle race with a single kind: its module and scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind HURDLING_KINDS[] = {
    {IngameModule::HurdlingGame, SceneName::HurdlingGame},
};

}

WENDRA_GAME(HurdlingGame, {.kinds = HURDLING_KINDS});

}
