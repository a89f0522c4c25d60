/*
 * Registers the train game for one module and scene, with TrainGameParams as its declared level
 * parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/traingame/TrainGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind TRAIN_KINDS[] = {
    {IngameModule::TrainGame, SceneName::TrainGame},
};

}

WENDRA_GAME(TrainGame, {.kinds = TRAIN_KINDS, .params = DeclaredParams(TrainGameParams{})});

}
