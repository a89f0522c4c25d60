/*
 * Registers the temple game with its single kind, the scene it plays in and its default
 * parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/temple/TempleGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind TEMPLE_KINDS[] = {
    {IngameModule::TempleGame, SceneName::TempleGame},
};

}

WENDRA_GAME(TempleGame, {.kinds = TEMPLE_KINDS, .params = DeclaredParams(TempleGameParams{})});

}
