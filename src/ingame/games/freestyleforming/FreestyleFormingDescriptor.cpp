/*
 * Registers the game under a single kind, which pairs its ingame module with its scene, with
 * default-constructed params.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/freestyleforming/FreestyleFormingParams.h"

namespace WendraGame {

namespace {

constexpr GameKind FREESTYLE_KINDS[] = {{IngameModule::FreestyleForming, SceneName::FreestyleForming}};

}

WENDRA_GAME(FreestyleForming, {.kinds = FREESTYLE_KINDS, .params = DeclaredParams(FreestyleFormingParams{})});

}
