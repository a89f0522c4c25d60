#include "content/games/GameDescriptor.h"
#include "content/templates/Recipe.h"

namespace WendraGame {

namespace {

constexpr GameKind CLASSIC_KINDS[] = {
    {IngameModule::ClassicGame, "ClassicGame", [](Recipe& r) { r.analysis.levelIntention = LevelIntention::LEVEL; }},
    {IngameModule::PlainClassicGame, "PlainClassicGame",
     [](Recipe& r) {
         r.analysis.levelIntention = LevelIntention::LEVEL;
         r.module.maxItemsOnScreen = -1;
     },
     "LevelIcons/ClassicGame.png"},
};

}

WENDRA_GAME(ClassicGame, {.kinds = CLASSIC_KINDS});

}
