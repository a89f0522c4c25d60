/*
 * Registers the balloon game under two kinds, classic and continuous, which share one scene and
 * one set of declared parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/balloon/BalloonGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind BALLOON_KINDS[] = {
    {IngameModule::BalloonGameClassic, SceneName::BalloonGame},
    {IngameModule::BalloonGameContinuous, SceneName::BalloonGame},
};

}

WENDRA_GAME(BalloonGame, {.kinds = BALLOON_KINDS, .params = DeclaredParams(BalloonGameParams{})});

}
