/*
 * Registers the dialogue game's single kind, pairing its module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind DIALOGUE_KINDS[] = {{IngameModule::DialogueGame, SceneName::DialogueGame}};

}

WENDRA_GAME(DialogueGame, {.kinds = DIALOGUE_KINDS});

}
