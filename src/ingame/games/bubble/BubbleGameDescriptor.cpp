/*
 * Registers the bubble game, joining its kind and scene to its declared default parameters.
 */
#include "content/games/GameDescriptor.h"
#include "content/params/ModuleParams.h"

namespace WendraGame {

namespace {

constexpr GameKind BUBBLE_KINDS[] = {
    {IngameModule::BubbleGame, SceneName::BubbleGame},
};

}

WENDRA_GAME(BubbleGame, {.kinds = BUBBLE_KINDS, .params = DeclaredParams(BubbleGameParams{})});

}
