/*
 * Registers the word joining game for one module and scene, without declaring level parameters.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind JOINING_KINDS[] = {{IngameModule::WordJoining, SceneName::WordJoining}};

}

WENDRA_GAME(WordJoining, {.kinds = JOINING_KINDS});

}
