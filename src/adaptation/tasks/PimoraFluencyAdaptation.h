#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/tasks/WorkingSet.h"

namespace WendraGame {

/// Quick reading of syllables: each trial shows a syllable among one or two lookalikes. The syllables come from a
/// small set of those the child has not yet read right often enough, taken in the order of the content's list, and
/// each first-try success adds 1 to the child's knowledge of its syllable. At the end the child's answer speed is
/// compared with the last earlier level of the same adaptation, for a word about it in the level's summary.
///
/// A content line is a syllable; whatever follows a "," is ignored.
class PimoraFluencyAdaptation : public AdaptationBase {
public:
    /// A syllable this well known leaves the set of those practised.
    static constexpr float HowManyTimesToAskSyllable = 30;
    static constexpr int defaultDistractorCount = 1;
    /// The average answer time taken for the earlier level when there is none.
    static constexpr float NO_REFERENCE_TIME = 1000;

    bool IsTrialDifficultySupported() const override { return true; }
    int GetTrialsLeft(bool) const override { return trialsLeft; }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;

    const WorkingSet& CurrentlyLearning() const { return currentlyLearningSyllables; }
    /// The place in the list just after the last syllable taken into the set.
    int minimumSyllableNumber() const { return currentlyLearningSyllables.minimumIndex; }

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    /// Null only when the content has no syllables.
    TrialPtr GetNextTrialInternal() override;

private:
    /// The syllable to ask and how many lookalikes go with it.
    std::pair<std::string, int> ChooseTarget();
    /// The average answer time of the last earlier level of the same adaptation, in the units of the mini-log.
    float ReferenceTime(const ProtoMiniLog& thisLevel) const;
    void AddSpeedFeedback(float averageTime, float referenceTime, float correctShare);

    std::vector<std::string> content;
    int trialsLeft = -1;
    ItemCase letterCaseSetting = ItemCase::Undefined;
    int concurrentSyllablesCount = 8;
    WorkingSet currentlyLearningSyllables{concurrentSyllablesCount, HowManyTimesToAskSyllable};
};

}
