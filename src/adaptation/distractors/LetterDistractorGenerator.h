#pragma once

#include "adaptation/distractors/DistractorGenerator.h"

namespace WendraGame {

/// Offers other letters: those near the target in the order of learning and, when it is told how the child is doing,
/// first those that the child has already seen beside it.
class LetterDistractorGenerator : public DistractorGenerator {
public:
    LetterDistractorGenerator(int maxDistractors, int forceDistractors)
        : distractorsCount(forceDistractors >= 1 ? forceDistractors : maxDistractors) {}

    TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row,
                              float percentage) override;
    TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row) override;
    /// Letters always get the full count.
    void TrialFinished(const std::string&, TrialResult) override {}
    int GetMaxDistractors() const override { return distractorsCount; }

private:
    std::vector<std::string> RecordedDistractors(const ContentRows& rows, const TrialItem& target,
                                                 const ContentData& row, float percentage) const;

    int distractorsCount;
};

}
