/*
 * Reduces trial items, texts and numbers to a text and lets the shared template draw from them and
 * remember the choice. One selector must be kept across trials, since the history lives in it.
 */
#include "adaptation/TargetSelector.h"

#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame {

namespace {
constexpr size_t ALLOWED_IN_ROW = 2;
}

// Items are compared by name, so copies in different trials count as the same target.
TrialItemPtr TargetSelector::GetTarget(const TrialItems& items, RandomSource& random) {
    return GetTarget(items, random, [](const TrialItemPtr& item) { return item->name; });
}

std::string TargetSelector::GetTarget(const std::vector<std::string>& texts, RandomSource& random) {
    return GetTarget(texts, random, [](const std::string& text) { return text; });
}

int TargetSelector::GetTarget(const std::vector<int>& numbers, RandomSource& random) {
    return GetTarget(numbers, random, [](int number) { return std::to_string(number); });
}

// Trims before adding, so the history may hold three entries until the next call.
void TargetSelector::FeedTarget(std::string target) {
    TrimHistory();
    previousTrialTargets.push_back(std::move(target));
}

void TargetSelector::TrimHistory() {
    if (previousTrialTargets.size() > ALLOWED_IN_ROW)
        previousTrialTargets.erase(previousTrialTargets.begin(), previousTrialTargets.end() - ALLOWED_IN_ROW);
}

// The size check keeps the iterators inside the list. After "a" and "A", another "a" is refused.
bool TargetSelector::IsThirdInRow(const std::string& target) const {
    return previousTrialTargets.size() >= ALLOWED_IN_ROW &&
           std::all_of(previousTrialTargets.end() - ALLOWED_IN_ROW, previousTrialTargets.end(),
                       [&](const std::string& previous) { return Text::EqualsIgnoreCase(previous, target); });
}

}
