#include "content/games/GameDescriptor.h"
#include "content/templates/Recipe.h"
#include "ingame/games/writing/BaseWritingGameParams.h"

namespace WendraGame {

namespace {

/// Both kinds are played, and logged, as the writing game.
void WritingGame(Recipe& r) {
    r.module.gameModule = IngameModule::BaseWritingGame;
    r.adaptation.adaptation = AdaptationType::WordFormingAdaptation;
    r.Adaptation(WordFormingAdaptationParams::fixedOrder, true);
    r.Adaptation(WordFormingAdaptationParams::tries, 2);
    r.Adaptation(WordFormingAdaptationParams::playItemSounds, true);
    r.Module(BaseWritingGameParams::lockCorrectWordParts, true);
    r.item.allowChangeItemCase = true;
    r.pass.levelPassType = LevelPassType::Always;
    r.analysis.levelIntention = LevelIntention::LEVEL;
}

constexpr GameKind WRITING_KINDS[] = {
    {IngameModule::WordFormingGame, "BaseWritingGame", WritingGame},
    {IngameModule::BaseWritingGame, "BaseWritingGame", WritingGame},
};

}

WENDRA_GAME(BaseWritingGame, {.kinds = WRITING_KINDS, .params = DeclaredParams(BaseWritingGameParams{})});

}
