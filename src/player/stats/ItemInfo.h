#pragma once

#include "engine/base/Bytes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

/// How one target item was answered lately, and the wrong answers given for it.
struct ItemInfo {
    std::string target; ///< Lower-cased.
    int correctCount = 0;
    int wrongCount = 0;
    /// True when the newest answers were all right, false once a wrong one came before five right.
    std::optional<bool> wasSuccessfulInRow;
    std::optional<std::map<std::string, int>> mistakes;
    /// Most frequent first; the form that is stored.
    std::vector<std::pair<std::string, int>> mistakesSorted;

    float CorrectPercentage() const {
        const int all = correctCount + wrongCount;
        return all == 0 ? 0 : static_cast<float>(correctCount) / static_cast<float>(all);
    }
    float WrongPercentage() const { return 1 - CorrectPercentage(); }
};

}
