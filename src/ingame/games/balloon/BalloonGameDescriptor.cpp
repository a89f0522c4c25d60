#include "content/games/GameDescriptor.h"
#include "content/templates/Recipe.h"
#include "ingame/games/balloon/BalloonGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind BALLOON_KINDS[] = {
    {IngameModule::BalloonGameClassic, "BalloonGame",
     [](Recipe& r) {
         r.analysis.levelIntention = LevelIntention::LEVEL;
         r.adaptation.maximumTrialCount = 20;
         r.module.maxItemsOnScreen = 20;
     },
     "LevelIcons/BalloonGame.png"},
    {IngameModule::BalloonGameContinuous, "BalloonGame",
     [](Recipe& r) {
         r.Module(BalloonGameParams::RegenerateBalloons, true);
         r.analysis.levelIntention = LevelIntention::LEVEL;
         r.module.maxItemsOnScreen = 20;
     },
     "LevelIcons/BalloonGame.png"},
};

}

WENDRA_GAME(BalloonGame, {.kinds = BALLOON_KINDS, .params = DeclaredParams(BalloonGameParams{})});

}
