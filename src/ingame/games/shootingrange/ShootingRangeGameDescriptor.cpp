/*
 * Registers the shooting range under one module and scene pair, without declaring parameters.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind SHOOTING_RANGE_KINDS[] = {
    {IngameModule::ShootingRangeGame, SceneName::ShootingRangeGame},
};

}

WENDRA_GAME(ShootingRangeGame, {.kinds = SHOOTING_RANGE_KINDS});

}
