/*
 * Declares the classic and modern kinds of the ladder game, which share one scene and one set of
 * parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/ladder/LadderGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind LADDER_KINDS[] = {
    {IngameModule::LadderGameClassic, SceneName::LadderGame},
    {IngameModule::LadderGameModern, SceneName::LadderGame},
};

}

WENDRA_GAME(LadderGame, {.kinds = LADDER_KINDS, .params = DeclaredParams(LadderGameParams{})});

}
