#include "content/games/GameDescriptor.h"
#include "content/templates/Recipe.h"
#include "ingame/games/ladder/LadderGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind LADDER_KINDS[] = {
    {IngameModule::LadderGameClassic, "LadderGame",
     [](Recipe& r) {
         r.Module(LadderGameParams::ClassicLadderGame, true);
         r.module.maxItemsOnScreen = 5;
         r.analysis.levelIntention = LevelIntention::LEVEL;
     },
     "LevelIcons/LadderGame.png"},
    {IngameModule::LadderGameModern, "LadderGame",
     [](Recipe& r) {
         r.Module(LadderGameParams::ClassicLadderGame, false);
         r.module.maxItemsOnScreen = 8;
         r.analysis.levelIntention = LevelIntention::LEVEL;
     },
     "LevelIcons/LadderGame.png"},
};

}

WENDRA_GAME(LadderGame, {.kinds = LADDER_KINDS, .params = DeclaredParams(LadderGameParams{})});

}
