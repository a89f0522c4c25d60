#pragma once

#include "adaptation/distractors/DistractorGenerator.h"

namespace WendraGame {

/// Offers other items of the target's row. A child who is struggling gets mostly known ones; a child who is doing well
/// gets unknown ones, and ones that begin like the target.
class GeneralDistractorGenerator : public DistractorGenerator {
public:
    explicit GeneralDistractorGenerator(int forceDistractors = 0) : forceDistractors(forceDistractors) {}

    using DistractorGenerator::GetDistractors;
    TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row,
                              float percentage) override;
    int GetMaxDistractors() const override;

private:
    int forceDistractors;
};

}
