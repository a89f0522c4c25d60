#pragma once

#include <algorithm>
#include <deque>
#include <numeric>

namespace WendraGame {

/// The values of the last ten trials: 0 for a miss, and for a success the more the harder it was to guess.
/// Both shares of an empty window are not a number, and so fail every comparison.
class AnswerWindow {
public:
    static constexpr int CORRECT_PERCENTAGE_FROM_N_TRIALS = 10;

    void Add(float value) {
        values.push_back(value);
        if (Count() > CORRECT_PERCENTAGE_FROM_N_TRIALS) values.pop_front();
    }

    /// A success is worth the chance that a guess among the items would have missed.
    void AddByGuessChance(bool correct, int itemCount) { Add(correct ? 1 - 1 / static_cast<float>(itemCount) : 0); }

    void Clear() { values.clear(); }
    int Count() const { return static_cast<int>(values.size()); }

    float CorrectShare() const {
        const auto correct = std::ranges::count_if(values, [](float value) { return value > 0; });
        return static_cast<float>(correct) / static_cast<float>(values.size());
    }

    float Mean() const {
        return std::accumulate(values.begin(), values.end(), 0.0f) / static_cast<float>(values.size());
    }

private:
    std::deque<float> values;
};

}
