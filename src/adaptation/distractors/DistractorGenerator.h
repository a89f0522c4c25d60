#pragma once

#include "adaptation/TrialItem.h"
#include "adaptation/dimension/ContentData.h"
#include "data/TrialResult.h"

namespace WendraGame {

/// Chooses the wrong answers to show beside a dimension's target. A generator supports one form of `GetDistractors`
/// or both; the other throws.
class DistractorGenerator {
public:
    virtual ~DistractorGenerator() = default;

    /// `percentage` is the child's recent share of correct answers.
    virtual TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row,
                                      float percentage);
    virtual TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row);

    /// Lets the generator adjust how many distractors the row gets next time.
    virtual void TrialFinished(const std::string& rowName, TrialResult result);
    virtual int GetMaxDistractors() const = 0;

protected:
    static constexpr int DEFAULT_MAX_DISTRACTORS = 4;

    /// The number of distractors for the row: `forced` if that is at least 1, else the player's own count for it.
    int DistractorCount(const std::string& rowName, int forced) const;
};

/// Moves the player's distractor count for the row up after a first-try success and down after anything else.
void StepDistractorCount(const std::string& rowName, TrialResult result, int least, int most);
void RaiseDistractorCount(const std::string& rowName, int least);

TrialItems ItemsFromTexts(const std::vector<std::string>& texts);
bool ContainsIgnoringCase(std::span<const std::string> texts, std::string_view text);

}
