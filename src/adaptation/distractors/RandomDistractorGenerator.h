#pragma once

#include "adaptation/distractors/DistractorGenerator.h"

namespace WendraGame {

/// Offers other syllables or words of the target's own row, all equally likely.
class RandomDistractorGenerator : public DistractorGenerator {
public:
    explicit RandomDistractorGenerator(int forceDistractors) : forceDistractors(forceDistractors) {}

    using DistractorGenerator::GetDistractors;
    TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row) override;
    int GetMaxDistractors() const override;

private:
    int forceDistractors;
};

}
