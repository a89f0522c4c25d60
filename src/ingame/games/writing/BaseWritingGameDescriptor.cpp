/*
 * Registers the writing game under two module kinds that open the same scene, with the parameters
 * a level may set.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/writing/BaseWritingGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind WRITING_KINDS[] = {
    {IngameModule::WordFormingGame, SceneName::BaseWritingGame},
    {IngameModule::BaseWritingGame, SceneName::BaseWritingGame},
};

}

WENDRA_GAME(BaseWritingGame, {.kinds = WRITING_KINDS, .params = DeclaredParams(BaseWritingGameParams{})});

}
