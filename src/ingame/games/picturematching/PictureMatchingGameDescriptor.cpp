#include "content/games/GameDescriptor.h"
#include "content/params/PictureMatchingGameParams.h"
#include "content/templates/Recipe.h"

namespace WendraGame {

namespace {

constexpr GameKind PICTURE_MATCHING_KINDS[] = {
    {IngameModule::PictureMatchingGame, "PictureMatchingGame",
     [](Recipe& r) {
         r.adaptation.adaptation = AdaptationType::PictureMatchingAdaptation;
         r.item.allowChangeItemCase = true;
         r.adaptation.maxItems = 4;
         r.Adaptation(PictureMatchingAdaptationParams::correctPerItemNeeded, 3);
         r.reward.scoreMeterType = ScoreMeterType::RADIAL;
         r.pass.levelPassType = LevelPassType::Always;
         r.trial.automatedReplayStimuliTime = 10;
         r.trial.imageFolder = "graphics/picturematching";
         r.trial.soundFolder = "sound/picturematching";
         r.module.maxItemsOnScreen = 9;
     }},
};

}

WENDRA_GAME(PictureMatchingGame,
            {.kinds = PICTURE_MATCHING_KINDS, .params = DeclaredParams(PictureMatchingGameParams{})});

}
