/*
 * Decides how far the current player may go in a content type and when an event of their progress
 * fires. Both turn on trigger names kept in the player's progress: `ApplyTriggers` records a name
 * there once its conditions hold, and a limit that waits for that name is judged against the same
 * record at the next query. Limits are therefore worked out afresh at each call, and no result is
 * stored here.
 */
#include "adaptation/dimension/DimensionSettings.h"

#include "adaptation/DebugLog.h"
#include "adaptation/PlayerKnowledge.h"
#include "adaptation/generaldimension/GeneralDimensionAdaptation.h"
#include "player/Player.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

// The limit lifts only when the trigger check succeeds and every listed level has been passed at
// least once. Without trigger names and levels it is never in force.
bool DimensionLimit::isActive() const {
    Player& player = PlayerKnowledge::Learner();
    if (triggerNames && !player.progress()->CheckAdaptationTriggers(*triggerNames)) return true;
    return std::ranges::any_of(
        levelsPassed, [&](const std::string& level) { return player.playedLevels()->GetTimesPassed(level) < 1; });
}

DimensionTrigger::DimensionTrigger(std::string name, ContentType contentType, float knowledgeTrigger,
                                   int dimensionTrigger, std::vector<std::string> queueLevels)
    : name(std::move(name)), contentType(contentType), knowledgeReachedTrigger(knowledgeTrigger),
      dimensionReachedTrigger(dimensionTrigger), queueLevels(std::move(queueLevels)) {}

void DimensionTrigger::AddTriggerEnabledListener(std::function<void()> listener) {
    triggerListeners.push_back(std::move(listener));
}

// Both conditions must hold, and an untested one counts as met, so a trigger that tests neither
// fires at the first `ApplyTriggers`.
bool DimensionTrigger::TriggerReached(const GeneralDimensionAdaptation& adaptation) const {
    if (dimensionReachedTrigger > 0 && adaptation.GetReachedDimension(contentType) < dimensionReachedTrigger)
        return false;
    return knowledgeReachedTrigger <= 0 || !(adaptation.GetPercentageKnown(contentType) < knowledgeReachedTrigger);
}

void DimensionTrigger::ApplyTrigger(PlayerProgress& progress) const {
    DebugLog("<color=green>Dimension trigger {} reached</color>", name);
    // The name is recorded before the listeners run, because a listener may itself check which
    // triggers have fired.
    progress.AddAdaptationTrigger(name);
    if (!queueLevels.empty()) {
        DebugLog("Queuing levels: {}", Text::Join(",", queueLevels));
        progress.AddRangeToList(ProgressID::levelQueue, queueLevels);
    }
    for (const auto& listener : triggerListeners)
        listener();
}

const DimensionSettings& DimensionSettings::OfEdition() {
    static const DimensionSettings defaults;
    // The reference points into the shared settings object, so it must not be kept across a reset
    // that replaces that object.
    return GameSettings::dimensionSettings ? *GameSettings::dimensionSettings : defaults;
}

void DimensionSettings::SetMinContentChance(ContentType contentType, float minChance) {
    if (contentType != ContentType::Syllables)
        throw NotSupportedException(fmt::format("{} cannot be given a minimum chance", contentType));
    minSyllableContentsChance = minChance;
}

std::vector<DimensionLimit> DimensionSettings::GetLimitsForContent(ContentType contentType) const {
    std::vector<DimensionLimit> limits = dimensionLimits;
    std::erase_if(limits, [&](const DimensionLimit& limit) { return limit.targetContent != contentType; });
    return limits;
}

int DimensionSettings::GetLatestAllowedDimension(ContentType contentType) const {
    int bound = NO_LIMIT;
    for (const DimensionLimit& limit : GetLimitsForContent(contentType)) {
        // The tightest active limit wins: with 0 and 19 both in force the result is 0, and once
        // the first lifts it is 19. `NO_LIMIT` is -1, below every real index, so it needs its own
        // test or no limit could replace it.
        if (limit.isActive() && (bound == NO_LIMIT || limit.dimensionLimitIndex < bound))
            bound = limit.dimensionLimitIndex;
    }
    return bound;
}

void DimensionSettings::ApplyTriggers(const GeneralDimensionAdaptation& adaptation) const {
    PlayerProgress& progress = *PlayerKnowledge::Learner().progress();
    for (const DimensionTrigger& trigger : dimensionTriggers) {
        // The check by name is what keeps a trigger from firing again, so two triggers must not
        // share a name.
        if (!progress.CheckAdaptationTriggers({trigger.name}) && trigger.TriggerReached(adaptation))
            trigger.ApplyTrigger(progress);
    }
}

}
