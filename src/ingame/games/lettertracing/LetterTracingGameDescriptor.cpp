/*
 * Registers the letter-tracing game with a single kind, one module paired with one scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind LETTER_TRACING_KINDS[] = {
    {IngameModule::LetterTracingGame, SceneName::LetterTracingGame},
};

}

WENDRA_GAME(LetterTracingGame, {.kinds = LETTER_TRACING_KINDS});

}
