/*
 * Gives an edition its rules for the general dimension engine, as a chain in which letters open
 * syllables and syllables open words. Each limit names the triggers that lift it, so the names in
 * the two lists must match exactly. `reset` puts a fresh settings object in place, which
 * `applyGeneralDimensions` then fills and activates; it dereferences that object, so one must
 * exist by then.
 */
#include "adaptation/dimension/DimensionSettings.h"
#include "content/GameLevels.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/Editions.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame::GameSettings {
namespace {

constexpr float NO_KNOWLEDGE_TEST = -1;
constexpr int NO_ROW_TEST = -1;

// Both triggers carry this listener, since either may be the last to fire. The one that does finds
// both names recorded, as its own is stored before its listeners run.
void QueueMinimalPairDemo() {
    PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    if (progress.CheckAdaptationTriggers({"diphtongs", "minimalPairs"}))
        progress.AddRangeToList(ProgressID::levelQueue, std::vector<std::string>{"Demo:Minimal pair demo 1"});
}

void MoveOnToFluency() {
    Log::Warning("Fluency trigger reached - contents should be changed");
    const std::string levelsFile = "levels/fluency_levels.txt";
    PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    progress.SetSetting(ProgressID::LevelsFile, levelsFile, DataChangeImportance::Normal);
    GameLevels::LevelsResourcePath = levelsFile;
    GameLevels::CreateInstance();
    progress.SetSetting(ProgressID::adaptationItemKnowledgeLimit, 6.0f, DataChangeImportance::Normal);
    progress.SetDimensionOn(ContentType::Letters, false);
    progress.SetDimensionOn(ContentType::Syllables, true);
    progress.SetDimensionOn(ContentType::Words, true);
}

// Lets a trigger get its listener inside the braced list below, whose entries are const once they
// are in place.
DimensionTrigger Calling(void (*listener)(), DimensionTrigger trigger) {
    trigger.AddTriggerEnabledListener(listener);
    return trigger;
}

void ApplyGeneralDimensions() {
    using enum ContentType;
    DimensionSettings& settings = *dimensionSettings;
    settings.generalDimensionContentRequirement = RequirementType::knowsCharacters;
    settings.generalDimensionShowLearnedLetters = true;
    settings.generalDimensionLettersOnlyLimit = 0.6f;
    settings.SetMinContentChance(Syllables, 0.85f);
    // After the content type come the known share and then the row index. So "words" fires at a
    // share of 0.6 of the syllables, and "minimalPairs" at row 18 of the words, whatever the
    // share.
    settings.dimensionTriggers = {
        {"syllable_training", Letters, 0.6f, NO_ROW_TEST, {"SyllableTraining:Syllable training 1"}},
        {"words", Syllables, 0.6f, NO_ROW_TEST},
        Calling(QueueMinimalPairDemo, {"diphtongs", Syllables, NO_KNOWLEDGE_TEST, 21}),
        Calling(QueueMinimalPairDemo, {"minimalPairs", Words, NO_KNOWLEDGE_TEST, 18}),
        Calling(MoveOnToFluency, {"FluencyContents", Words, 1, NO_ROW_TEST}),
    };
    using Names = std::vector<std::string>;
    // Words stay locked until "words" has fired, and then rows 0 to 18 are open. Row 18 is the one
    // "minimalPairs" waits for, so a lower limit would shut out the row that helps to lift it.
    settings.dimensionLimits = {
        {Syllables, 0, Names{"syllable_training"}},
        {Words, 0, Names{"words"}},
        {Words, 19, Names{"diphtongs", "minimalPairs"}},
    };
    settings.Activate();
}

}

/// The dimension settings belong to the adaptation, which resets them with the rest of the settings.
const HandedInSettings adaptationSettings{
    .reset = [] { dimensionSettings = std::make_shared<DimensionSettings>(); },
    .applyGeneralDimensions = &ApplyGeneralDimensions,
};

}
