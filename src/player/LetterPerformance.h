#pragma once

#include "engine/base/OrderedMap.h"

#include <string>

namespace WendraGame {

/// How the recent trials of one target letter went.
struct LetterPerformance {
    /// Kept by whoever counts; `AddCorrect` and `AddInCorrect` leave it alone.
    int trialCount = 0;
    int correctCount = 0;
    int wrongCount = 0;
    /// How often each wrong answer was given, in the order first met.
    OrderedMap<std::string, int> wrongAnswers;

    void AddCorrect() { correctCount++; }

    void AddInCorrect(const std::string& answer) {
        wrongCount++;
        wrongAnswers[answer]++;
    }
};

}
