/*
 * Holds what adaptations share: binding a level, handing out trials, and resolving settings.
 * CreateAdaptationInstance finds the class by the level's setting and calls SetLevel, after which
 * GetNextTrial wraps the subclass's own choice of trial. Most settings are looked up in the level
 * first and then in the game's defaults. Everything that reads levelSettings needs a bound level.
 */
#include "adaptation/AdaptationBase.h"

#include "adaptation/AdaptationFinder.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

/// In each of these enumerations 0 stands for "not chosen here".
template <class Choice>
Choice Or(Choice chosen, Choice fallback) {
    // A level value of 0 with a default of 2 gives 2; a level value of 1 gives 1.
    return chosen != Choice{} ? chosen : fallback;
}

}

std::shared_ptr<AdaptationBase> AdaptationBase::CreateAdaptationInstance(std::shared_ptr<GameLevel> level) {
    if (!level) return nullptr;
    // The finder returns something to call, hence the second pair of brackets. The level is read
    // here, before the next line moves it away.
    auto adaptation = AdaptationFinder::GetAdaptationClass(level->adaptationSettings().adaptation)();
    adaptation->SetLevel(std::move(level));
    return adaptation;
}

// The level must be stored before SetupAdaptation, which reads its parameters. The content comes
// last, so that SetContent can rely on what the setup has read.
void AdaptationBase::SetLevel(std::shared_ptr<GameLevel> newLevel) {
    trialsShown = 0;
    level = std::move(newLevel);
    SetupAdaptation();
    SetContent(level->contentRawData);
}

const LevelSettings& AdaptationBase::levelSettings() const {
    if (!level) throw InvalidOperationException("No level!");
    return *level->settings;
}

TrialPtr AdaptationBase::GetNextTrial() {
    activeTrial = GetNextTrialInternal();
    if (activeTrial) {
        // The count is still that of earlier calls. With 2 practice trials, the calls that see 0
        // and 1 are marked and the one that sees 2 is not. The flag is never cleared here, so a
        // mark made by the subclass stays.
        if (trialsShown < levelSettings().adaptationSettings.practiceTrialsInBeginning)
            activeTrial->practiceTrial = true;
        activeTrial->overrideFont = levelSettings().itemSettings.font;
    }
    // Counts the call even when there was no trial left.
    trialsShown++;
    return activeTrial;
}

void AdaptationBase::PlayerSelectedAnswer(const PlayerAnswer&) {}

void AdaptationBase::EndAdaptation(const ProtoMiniLog*, LevelResult) {}

IngameModule AdaptationBase::GetLevelModule() const {
    return levelSettings().moduleSettings.gameModule;
}

RewardType AdaptationBase::GetRewardType() const {
    return Or(levelSettings().rewardSettings.rewardType, GameSettings::rewardSettings.defaultReward);
}

// Falls back in two steps: the level's reward for failure, then whatever GetRewardType gives,
// which a subclass may override.
RewardType AdaptationBase::FailedLevelRewardType() const {
    return Or(levelSettings().rewardSettings.failedRewardType, GetRewardType());
}

ScoreMeterType AdaptationBase::GetScoreMeterType() const {
    return Or(levelSettings().rewardSettings.scoreMeterType, GameSettings::uiSettings.ScoreMeterType);
}

ScoreMeterProgressType AdaptationBase::GetScoreMeterProgressType() const {
    return Or(levelSettings().rewardSettings.scoreMeterProgressType, GameSettings::uiSettings.ScoreMeterProgressType);
}

// An override wins as soon as it is set, even to an empty text, which means no sound.
std::string AdaptationBase::GetInstructionSound() const {
    return overrideInstructionSound.value_or(levelSettings().instructionSettings.instructionSounds);
}

// Alternatives are separated by a bar: "Find it|Look for it" gives one of the two. A file name is
// refused with an exception instead of being shown as an instruction.
std::optional<std::string> AdaptationBase::GetInstructionsText() const {
    const std::string& texts = levelSettings().instructionSettings.instructionsText;
    if (texts.empty()) return std::nullopt;
    if (Text::EndsWithIgnoreCase(texts, ".txt"))
        throw NotSupportedException("Instruction texts cannot be read from a file");
    return Random::Pick(Text::Split(texts, '|'));
}

ItemCase AdaptationBase::GetItemCase() const {
    const LevelSettings::ItemSettings& items = levelSettings().itemSettings;
    // If the level allows it, the player's own setting replaces the level's override altogether.
    // Without a player the level decides.
    if (items.allowChangeItemCase && PlayerHandler::CurrentPlayer())
        return PlayerHandler::CurrentPlayer()->progress()->GetSetting(ProgressID::itemCase, ItemCase::CaseSensitive);
    return Or(items.overrideItemCase, ItemCase::CaseSensitive);
}

TrialItems AdaptationBase::ParseItemList(const std::vector<std::string>& content) const {
    const ItemCase itemCase = GetItemCase();
    TrialItems items;
    for (const std::string& line : content) {
        // Lines that yield no item are dropped, so the list can be shorter than the content.
        if (auto item = ContentParser::ParseItem(line, itemCase, levelSettings().trialSettings.soundFolder))
            items.push_back(std::move(item));
    }
    return items;
}

std::vector<TrialItems> AdaptationBase::ParseGroupedSets(const std::vector<std::string>& content) const {
    return ContentParser::ParseGroupedSets(content, GetItemCase(), levelSettings());
}

void AdaptationBase::ReportUnusableParam(ParamKey key, const Exception& error) const {
    Log::Warning("Ignored the adaptation parameter {}: {}", key.Name(), error.what());
}

// The kind is noted separately and before the move. TakeLevelFeedback empties only the messages,
// so HasFeedback still knows of those already taken.
void AdaptationBase::AddLevelFeedback(LevelFeedback feedback) {
    feedbackMade.push_back(feedback.id);
    levelFeedback.push_back(std::move(feedback));
}

bool AdaptationBase::HasFeedback(LevelFeedbackID id) const {
    return std::ranges::find(feedbackMade, id) != feedbackMade.end();
}

}
