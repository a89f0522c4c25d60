/*
 * Turns the level's groups into a queue and gives one trial from its front per request.
 * SetupAdaptation has to run before SetContent, which uses the random source and the sound option
 * read there. TrialFinished passes the answers to the demands and may leave a copy of the last
 * trial waiting, which GetNextTrialInternal gives out before it takes another group. The demands
 * can refuse a next trial, so a level may end with groups still queued.
 */
#include "adaptation/tasks/GroupedSetsAdaptation.h"

#include "core/util/CollectionExtensions.h"
#include "engine/base/Log.h"

namespace WendraGame {

void GroupedSetsAdaptation::SetupAdaptation() {
    fixedOrderItems = ReadParam(AdaptationParams::fixedOrderItems, false);
    repeatFailedPracticeTrials = ReadParam(AdaptationParams::repeatFailedPracticeTrials, false);
    repeatFailedTrials = ReadParam(AdaptationParams::repeatFailedTrials, false);
    noItemSounds = ReadParam(AdaptationParams::noItemSounds, false);
    if (const int seed = ReadParam(AdaptationParams::randomSeed, 0)) random = RandomSource(seed);

    demands.maxWrongAnswersInRow = ReadParam(AdaptationParams::maxWrongAnswersInRow, 0);
    demands.group = AnswerDemands::Group::Parse(ReadParam(AdaptationParams::requireCorrectAnswerGroupSize, ""));
    if (ReadParam(AdaptationParams::useContinuousCorrectAnswerGroupCheck, false))
        demands.grouping = AnswerDemands::Grouping::Sliding;
}

void GroupedSetsAdaptation::SetContent(const std::vector<std::string>& content) {
    const std::vector<TrialItems> groups = ParseGroupedSets(content);
    for (const TrialItems& group : groups)
        PrepareGroup(group);

    // Three occurrences of 4 groups queue 12 entries; a count below 1 is raised to 1. The rounds
    // share their item objects, and the shuffle mixes them, so a group may come twice in a row.
    for (int left = std::max(1, ReadParam(AdaptationParams::itemOccurs, 1)); left > 0; left--)
        groupedSets.insert(groupedSets.end(), groups.begin(), groups.end());
    if (!ReadParam(AdaptationParams::fixedOrder, false)) CollectionExtensions::Shuffle(groupedSets, random);
}

void GroupedSetsAdaptation::PrepareGroup(const TrialItems& group) {
    if (group.empty()) {
        Log::Error("no items in group for level {}", level->FullName());
        return;
    }
    for (const auto& item : group) {
        if (item->IsTarget() && !noItemSounds) item->InitItemSound(true);
    }
    // A group without a marked target gets a random one here, before the rounds are copied, so it
    // has the same target each time it comes.
    if (std::ranges::none_of(group, &TrialItem::IsTarget))
        group[random.Range(0, static_cast<int>(group.size()))]->SetTarget(true);
}

int GroupedSetsAdaptation::GetTrialsLeft(bool includePracticeTrials) const {
    const int left = static_cast<int>(groupedSets.size()) + (forcedNextTrial ? 1 : 0);
    if (includePracticeTrials) return left;
    return std::max(0, left - levelSettings().adaptationSettings.practiceTrialsInBeginning);
}

TrialPtr GroupedSetsAdaptation::GetNextTrialInternal() {
    // The repeat goes ahead of the demand check, so it is given even when no further group would
    // be allowed.
    if (forcedNextTrial) {
        // A repeat must not use up one of the level's practice trials.
        if (forcedNextTrial->practiceTrial) trialsShown--;
        return std::exchange(forcedNextTrial, nullptr);
    }
    if (groupedSets.empty() || !demands.AllowNextTrial()) return nullptr;

    previousTrial = BuildTrial(std::move(groupedSets.front()));
    groupedSets.pop_front();
    return previousTrial;
}

TrialPtr GroupedSetsAdaptation::BuildTrial(TrialItems group) {
    if (!fixedOrderItems) CollectionExtensions::Shuffle(group, random);
    auto trial = std::make_shared<Trial>();
    trial->AddItems(group);
    trial->SetItemCase(GetItemCase());

    // Taken after the shuffle, so with several targets and no fixed order the spoken one varies.
    const TrialItems targets = trial->GetTargets();
    trial->isMultipleChoice = targets.size() > 1;
    if (!targets.empty()) trial->AddSoundInstruction(targets.front()->itemSounds);
    return trial;
}

void GroupedSetsAdaptation::TrialFinished(TrialResult result, int) {
    if (!activeTrial) return;
    const bool correct = result == TrialResult::CorrectOnFirst;
    const bool canceled = result == TrialResult::Canceled;
    const bool failuresReturn = repeatFailedTrials || (repeatFailedPracticeTrials && activeTrial->practiceTrial);
    if (canceled || (!correct && failuresReturn)) {
        // The clone comes from previousTrial, which a repeat does not replace, so a trial can fail
        // and return more than once.
        forcedNextTrial = previousTrial->Clone();
        forcedNextTrial->isMultipleChoice = previousTrial->isMultipleChoice;
    }
    if (!canceled && !activeTrial->practiceTrial) demands.Record(correct);
}

}
