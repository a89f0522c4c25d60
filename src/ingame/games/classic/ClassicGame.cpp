#include "ingame/games/classic/ClassicGame.h"

#include "content/GameLevels.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/level/LevelControls.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {
namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
constexpr int TEST_ITEM_COUNT = 8;

bool IsRestMark(const TrialItemPtr& item) {
    return item->RichText() == "skipTrial";
}

}

WENDRA_COMPONENT(ClassicGame);

void ClassicGame::OnStart() {
    BaseTrialGame::OnStart();
    if (backgroundScenes != BackgroundScene::None) return;
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

std::optional<TrialItems> ClassicGame::GenerateTrial() {
    if (std::ranges::any_of(activeTrial->items, IsRestMark)) {
        BeginRest();
    } else {
        SetTrialInstruction();
        trialItemFactory.As<PositioningItemFactory>()->GenerateLineTrial(*activeTrial, 0,
                                                                         itemBehaviour->ClickListener());
        PlayTrialInstruction();
    }
    return activeTrial->items;
}

void ClassicGame::BeginRest() {
    activeTrial->items.clear();
    activeTrial->practiceTrial = true;
    activeTrial->RemoveSoundInstructions();
    if (!skipButton) skipButton = SkipButton::Create();
    skipButton->SetActive(true);
}

void ClassicGame::SkipTrial() {
    if (skipButton) skipButton->SetActive(false);
    if (trialBehaviour->trialState() != TrialState::Active) return;
    SetTrialResult(TrialResult::Skipped);
    trialBehaviour->EndTrial();
}

std::shared_ptr<GameLevel> ClassicGame::GetLevelForTesting() {
    std::shared_ptr<GameLevel> level = GameLevels::Instance().GetFirstApplicableLevel([](const GameLevel& shipped) {
        return shipped.settings && shipped.moduleSettings().gameModule == IngameModule::ClassicGame;
    });
    if (level) {
        level = level->DeepCopy();
    } else {
        level = std::make_shared<GameLevel>("ClassicGame");
        level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
        level->AddTestItems(TEST_ITEM_COUNT);
    }
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
