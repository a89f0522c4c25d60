/*
 * Derives a level's times and score from its trials, and orders knowledge records for sorting.
 * Both time totals go through SumOverTrials, so they leave out the same trials.
 */
#include "data/LearningRecords.h"

#include <algorithm>
#include <cmath>

namespace WendraGame {

namespace {

constexpr float ABANDONED_TRIAL_SECONDS = 60;

float SumOverTrials(const std::vector<ProtoMiniLogTrial>& trials, float ProtoMiniLogTrial::* time) {
    float sum = 0;
    for (const ProtoMiniLogTrial& trial : trials) {
        // The test is on trialTime whichever member is summed: trials of 10, 60 and 20 seconds
        // total 30, and the selectable time of the second is left out as well.
        if (trial.trialTime < ABANDONED_TRIAL_SECONDS) sum += trial.*time;
    }
    return sum;
}

}

float ProtoMiniLog::GetTotalTrialTime() const {
    return SumOverTrials(trials, &ProtoMiniLogTrial::trialTime);
}

float ProtoMiniLog::GetTotalTrialSelectableTime() const {
    return SumOverTrials(trials, &ProtoMiniLogTrial::trialSelectableTime);
}

float ProtoMiniLog::GetLevelTime() const {
    return levelTime > 0 ? levelTime : GetTotalTrialTime();
}

int ProtoMiniLog::GetCorrectTrialCount() const {
    // Long trials are not filtered out here, unlike in the time totals.
    return static_cast<int>(std::ranges::count_if(trials, &ProtoMiniLogTrial::answerWasCorrect));
}

bool ProtoItemDistractorKnowledge::HasData() const {
    return timesAppearedAsTarget != 0 || timesAppearedAsDistractorInAllTrials != 0 || !distractorData.empty();
}

int ProtoKnowledgeData::Compare(const ProtoKnowledgeData& a, const ProtoKnowledgeData& b) {
    if (a.knowledgePercent < b.knowledgePercent) return -1;
    if (a.knowledgePercent > b.knowledgePercent) return 1;
    // Reached for equal numbers, or when either is not-a-number, since both comparisons above are
    // then false. If only a is not-a-number the result is 0 - 1 = -1; if both are, it is 0, which
    // keeps the order consistent for sorting.
    return int{std::isnan(b.knowledgePercent)} - int{std::isnan(a.knowledgePercent)};
}

}
