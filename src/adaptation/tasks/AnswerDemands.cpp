/*
 * Judges a growing list of scored answers by two rules, the run of misses at its end and the
 * successes in a group. Both are worked out afresh from lastAnswerResults at each question;
 * blockStart is the one other thing remembered, and AllowNextTrial moves it on.
 */
#include "adaptation/tasks/AnswerDemands.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame {

std::optional<AnswerDemands::Group> AnswerDemands::Group::Parse(const std::string& text) {
    const std::string value = Text::Trim(text);
    if (value.empty() || value == R"("")") return std::nullopt;

    const auto parts = Text::Split(value, '/');
    const auto required = Format::TryParseInt(parts[0]);
    const auto size = parts.size() > 1 ? Format::TryParseInt(parts[1]) : std::nullopt;
    // Both numbers must be readable: "4/5" gives a group, while "4" alone is reported and gives
    // none.
    if (required && size) return Group{*required, *size};
    Log::Warning("Invalid correct answer group size parameter: '{}'", value);
    return std::nullopt;
}

bool AnswerDemands::AllowNextTrial() {
    if (TooManyWrongAnswersInRow())
        Log::Info("Too many wrong answers in a row: {} >= {}", WrongAnswersInRow(), maxWrongAnswersInRow);
    if (!AreMet()) return false;
    // The block is closed after AreMet has judged it; moved earlier, a failed block would go
    // unnoticed.
    if (grouping == Grouping::Blocks && IsBlockFull()) blockStart = static_cast<int>(lastAnswerResults.size());
    return true;
}

bool AnswerDemands::TooManyWrongAnswersInRow() const {
    return maxWrongAnswersInRow >= 1 && WrongAnswersInRow() >= maxWrongAnswersInRow;
}

int AnswerDemands::WrongAnswersInRow() const {
    const auto lastCorrect = std::find(lastAnswerResults.rbegin(), lastAnswerResults.rend(), true);
    return static_cast<int>(lastCorrect - lastAnswerResults.rbegin());
}

bool AnswerDemands::NotEnoughCorrectAnswers() const {
    if (!group || lastAnswerResults.empty()) return false;
    const auto end = lastAnswerResults.end();
    if (grouping == Grouping::Sliding) {
        // Before enough answers exist the window is shorter, but the allowed misses stay the same:
        // with "4/5" two misses in the first two trials already fail.
        const int window = std::clamp(group->size, 0, static_cast<int>(lastAnswerResults.size()));
        return std::count(end - window, end, false) > group->size - group->required;
    }
    // With a running total blockStart stays 0, so this counts from the first answer.
    return IsBlockFull() && std::count(lastAnswerResults.begin() + blockStart, end, true) < group->required;
}

bool AnswerDemands::IsBlockFull() const {
    return group && std::ssize(lastAnswerResults) - blockStart >= group->size;
}

}
