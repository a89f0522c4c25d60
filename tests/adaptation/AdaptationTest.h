/*
 * Gives the adaptation tests their common base: the learning bench, a short way to read an item's
 * knowledge, and a player that follows a script of marks instead of answering by ability.
 */
#pragma once

#include "support/game/LearningBench.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace WendraGame {

using testing::Each;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class AdaptationTest : public testing::Test, public LearningBench {
protected:
    static float KnowledgeOf(const std::string& item) { return PlayerKnowledge::GetItemKnowledge(item); }

    /// Finishes one trial for each mark, "+" solved, "-" missed and "x" canceled, for as long as there are trials.
    static std::vector<TrialPtr> Play(AdaptationBase& adaptation, std::string_view marks) {
        std::vector<TrialPtr> trials;
        for (const char mark : marks) {
            // Running out of trials ends the loop early, so the result can be shorter than the
            // marks.
            if (!adaptation.GetNextTrial()) break;
            trials.push_back(adaptation.activeTrial);
            // The answer stays empty because the mark alone decides the result.
            adaptation.PlayerSelectedAnswer({});
            adaptation.TrialFinished(mark == '+'   ? TrialResult::CorrectOnFirst
                                     : mark == '-' ? TrialResult::Wrong
                                                   : TrialResult::Canceled,
                                     1);
        }
        return trials;
    }
};

}
