/*
 * Registers the flashing words game under one module and scene pair, with parameters declared by a
 * default-constructed parameter struct.
 */
#include "content/games/GameDescriptor.h"
#include "content/params/ModuleParams.h"

namespace WendraGame {

namespace {

constexpr GameKind FLASHING_WORDS_KINDS[] = {{IngameModule::FlashingWordsGame, SceneName::FlashingWordsGame}};

}

WENDRA_GAME(FlashingWordsGame, {.kinds = FLASHING_WORDS_KINDS, .params = DeclaredParams(FlashingWordsGameParams{})});

}
