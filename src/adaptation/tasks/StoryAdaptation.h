#pragma once

#include "adaptation/AdaptationBase.h"

#include <deque>

namespace WendraGame {

/// A story told one sentence a trial, in the order of the content, whatever the answers. Each group is a sentence: its
/// words, each with its recorded clip "Lause<sentence>/<item>" in the level's sound folder, and its picture.
class StoryAdaptation : public AdaptationBase {
public:
    /// No count: the framework estimates it.
    int GetTrialsLeft(bool) const override { return 0; }
    void TrialFinished(TrialResult, int) override {}
    IngameModule GetLevelModule() const override { return IngameModule::StoryGame; }

protected:
    void SetupAdaptation() override {}
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

    /// The first is the next sentence.
    std::deque<TrialItems> groupedSets;
};

/// The story demonstration: items keep their own sounds and pictures, and an item "--" is a pause with no word.
class StoryDemoAdaptation : public StoryAdaptation {
public:
    IngameModule GetLevelModule() const override { return AdaptationBase::GetLevelModule(); }

protected:
    void SetContent(const std::vector<std::string>& content) override;
};

}
