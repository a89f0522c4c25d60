/*
 * Registers the flashlight game with its one kind, a module paired with a scene, and its
 * default-constructed parameters.
 */
#include "content/games/GameDescriptor.h"
#include "content/params/ModuleParams.h"

namespace WendraGame {

namespace {

constexpr GameKind FLASHLIGHT_KINDS[] = {{IngameModule::FlashlightGame, SceneName::FlashlightGame}};

}

WENDRA_GAME(FlashlightGame, {.kinds = FLASHLIGHT_KINDS, .params = DeclaredParams(FlashlightGameParams{})});

}
