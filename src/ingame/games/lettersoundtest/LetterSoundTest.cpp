/*
 * Runs a test in which a board of items is laid out and the target's sound is played as the
 * instruction. StartGame copies the level's parameters into the item factory before the first
 * trial is started. GenerateTrial lets the factory fill the active trial, adds a sound instruction
 * if there is none and plays it. The trialAnimPlaying flag is up from then until
 * InstructionsPlayed is called back.
 */
#include "ingame/games/lettersoundtest/LetterSoundTest.h"

#include "adaptation/Trial.h"
#include "core/LaunchConfig.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;

}

WENDRA_COMPONENT(LetterSoundTest);

void LetterSoundTest::StartGame() {
    allowedWrongItemSelections = GetModuleParam(ModuleParams::AllowedWrongItemSelections, 0);
    if (const Ref<PositioningItemFactory> factory = trialItemFactory().As<PositioningItemFactory>()) {
        const int rows = GetModuleParam(ModuleParams::RowCount, 0);
        const int columns = GetModuleParam(ModuleParams::ColumnCount, 0);
        const float size = GetModuleParam(ModuleParams::ItemSize, 0.0f);
        // A parameter that the level leaves out reads as 0, and the factory then keeps its own
        // value. The column count is also kept here, because GenerateTrial passes it on with each
        // trial.
        if (rows > 0) factory->overridingRowCount = rows;
        if (columns > 0) factory->overridingColumnCount = columnCount = columns;
        if (size > 0) factory->overridingItemSize = size;
    }
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

std::optional<TrialItems> LetterSoundTest::GenerateTrial() {
    const Ref<PositioningItemFactory> factory = trialItemFactory().As<PositioningItemFactory>();
    if (!factory) {
        Log::Error("The letter-sound test needs a positioning item factory; the trial is left empty.");
        return TrialItems{};
    }
    Trial& trial = *activeTrial();
    factory->GenerateLineTrial(trial, columnCount, itemBehaviour()->ClickListener());
    // Raised before the instruction starts, so that the callback which lowers it cannot come
    // first.
    trialBehaviour()->trialAnimPlaying = true;

    if (!trial.HasInstructions()) {
        for (const TrialItemPtr& item : trial.items) {
            // Only a target's first sound is used; a target without sounds adds no instruction.
            if (item->IsTarget() && item->HasItemSound()) trial.AddSoundInstruction(item->itemSounds.front());
        }
    }
    PlayTrialInstruction(0, [this](const QueuedSound&) { InstructionsPlayed(); });
    return trial.items;
}

void LetterSoundTest::InstructionsPlayed() {
    trialBehaviour()->trialAnimPlaying = false;
}

std::shared_ptr<GameLevel> LetterSoundTest::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("LetterSoundTest-Feedback");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // The letters that the course's own test opens with, rather than whatever sounds the folder holds.
    level->settings->analysisSettings.contentType = ContentType::Letters;
    // Finnish has its own letter set; every other locale gets the second one.
    level->contentRawData = {LaunchConfig::Instance().Locale == LanguageCode::FI ? "a, i, s, u, n, e, l, o, m, t, k, r"
                                                                                 : "s, a, t, p, i, n, m, d"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
