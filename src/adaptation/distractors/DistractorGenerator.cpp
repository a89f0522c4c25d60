/*
 * Keeps a count of wrong answers for each row in the player's knowledge and moves it with the
 * child's results, so that a row gets harder as it is mastered. Both forms of `GetDistractors`
 * throw here, so a generator must override the one its caller uses.
 */
#include "adaptation/distractors/DistractorGenerator.h"

#include "adaptation/PlayerKnowledge.h"

#include <algorithm>

namespace WendraGame {

TrialItems DistractorGenerator::GetDistractors(const ContentRows&, const TrialItem&, const ContentData&, float) {
    throw NotSupportedException("Method not implemented");
}

TrialItems DistractorGenerator::GetDistractors(const ContentRows&, const TrialItem&, const ContentData&) {
    throw NotSupportedException("Method not implemented");
}

void DistractorGenerator::TrialFinished(const std::string& rowName, TrialResult result) {
    StepDistractorCount(rowName, result, 1, GetMaxDistractors());
}

int DistractorGenerator::DistractorCount(const std::string& rowName, int forced) const {
    if (forced >= 1) return forced;
    const int count = std::min(GetMaxDistractors(), PlayerKnowledge::GetDistractorsCount(rowName));
    if (count >= 1) return count;
    // Storing the 1 keeps the record equal to what is shown. If it stayed at 0, the next success
    // would only raise it to 1 and the row would get no harder.
    PlayerKnowledge::SetDistractorsCount(rowName, 1);
    return 1;
}

// With `least` 1 and `most` 4, a stored 3 becomes 4 after a first-try success and 2 after anything
// else; a 4 stays after a success and a 1 after a failure.
void StepDistractorCount(const std::string& rowName, TrialResult result, int least, int most) {
    const int count = std::max({1, least, PlayerKnowledge::GetDistractorsCount(rowName)});
    if (result == TrialResult::CorrectOnFirst) {
        if (count < most) PlayerKnowledge::IncreaseDistractorsCount(rowName, 1);
    } else if (count > 1) {
        PlayerKnowledge::IncreaseDistractorsCount(rowName, -1);
    }
}

void RaiseDistractorCount(const std::string& rowName, int least) {
    if (PlayerKnowledge::GetDistractorsCount(rowName) < least) PlayerKnowledge::SetDistractorsCount(rowName, least);
}

TrialItems ItemsFromTexts(const std::vector<std::string>& texts) {
    TrialItems items;
    std::ranges::transform(texts, std::back_inserter(items), TrialItem::FromText);
    return items;
}

bool ContainsIgnoringCase(std::span<const std::string> texts, std::string_view text) {
    return std::ranges::any_of(texts, [&](const std::string& entry) { return Text::EqualsIgnoreCase(entry, text); });
}

}
