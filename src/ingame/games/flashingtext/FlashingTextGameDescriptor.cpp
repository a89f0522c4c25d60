/*
 * Registers the flashing text game under one module and scene pair, with parameters declared by a
 * default-constructed parameter struct.
 */
#include "content/games/GameDescriptor.h"
#include "content/params/ModuleParams.h"

namespace WendraGame {

namespace {

constexpr GameKind FLASHING_TEXT_KINDS[] = {{IngameModule::FlashingTextGame, SceneName::FlashingTextGame}};

}

WENDRA_GAME(FlashingTextGame, {.kinds = FLASHING_TEXT_KINDS, .params = DeclaredParams(FlashingTextGameParams{})});

}
