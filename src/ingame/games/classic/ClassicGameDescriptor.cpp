/*
 * Registers one game under two kinds, the classic and the plain one, each with its own scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind CLASSIC_KINDS[] = {
    {IngameModule::ClassicGame, SceneName::ClassicGame},
    {IngameModule::PlainClassicGame, SceneName::PlainClassicGame},
};

}

WENDRA_GAME(ClassicGame, {.kinds = CLASSIC_KINDS});

}
