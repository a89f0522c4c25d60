#pragma once

#include "adaptation/TrialItem.h"
#include "engine/base/Random.h"

namespace WendraGame {

/// Draws a trial's target at random, but not the same one three times in a row.
class TargetSelector {
public:
    /// `identify` gives the text by which a candidate is remembered. An empty list gives the type's empty value, and
    /// a list of one is accepted without entering the history.
    template <class T, class Identify>
    T GetTarget(const std::vector<T>& candidates, RandomSource& random, Identify identify) {
        if (candidates.empty()) return T{};
        if (candidates.size() == 1) return candidates.front();

        const auto draw = [&] { return candidates[random.Range(0, static_cast<int>(candidates.size()))]; };
        T target = draw();
        for (int redraws = 0; redraws < MAX_REDRAWS && IsThirdInRow(identify(target)); redraws++)
            target = draw();
        FeedTarget(identify(target));
        return target;
    }

    TrialItemPtr GetTarget(const TrialItems& items, RandomSource& random);
    std::string GetTarget(const std::vector<std::string>& texts, RandomSource& random);
    int GetTarget(const std::vector<int>& numbers, RandomSource& random);

    /// Records a target that was chosen without a draw.
    void FeedTarget(std::string target);
    void FeedTarget(const TrialItem& item) { FeedTarget(item.name); }
    /// Forgets all but the last two targets.
    void TrimHistory();

private:
    static constexpr int MAX_REDRAWS = 100;

    bool IsThirdInRow(const std::string& target) const;

    /// Oldest first.
    std::vector<std::string> previousTrialTargets;
};

}
