#pragma once

#include "adaptation/TrialItem.h"
#include "adaptation/dimension/ContentData.h"
#include "data/TrialResult.h"

namespace WendraGame {

/// Chooses the wrong answers of a Swedish spelling dimension, the more of them the better the child knows the row.
/// The row's other instances come first; a subclass supplies the rest.
class DravikDistractorGenerator {
public:
    /// A forced count of 0 or more replaces the other three.
    DravikDistractorGenerator(int maxCount, int countToKnow, int minCount, int forcedCount);
    virtual ~DravikDistractorGenerator() = default;

    TrialItems getDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row) const;
    void trialFinished(const std::string& rowName, TrialResult result) const;

    /// A row is not known until it is shown with this many distractors.
    int getMaxDistractorsToKnow() const { return maxDistractorToKnow; }
    int getMaxDistractors() const { return maxDistractors; }
    int getMinDistractors() const { return minDistractors; }

protected:
    virtual bool IsSameText(const std::string& instance, const std::string& target) const = 0;
    /// Adds to `chosen` until it holds `count` texts, as far as that is possible.
    virtual void Fill(std::vector<std::string>& chosen, int count, const ContentRows& rows,
                      const std::string& target) const = 0;

private:
    int CountFor(const std::string& rowName) const;

    int maxDistractors;
    int maxDistractorToKnow;
    int minDistractors;
    int forceDistractors;
};

/// Offers other letters, most often those next to the target in the order of learning.
class DravikLetterDistractorGenerator : public DravikDistractorGenerator {
public:
    using DravikDistractorGenerator::DravikDistractorGenerator;

protected:
    bool IsSameText(const std::string& instance, const std::string& target) const override;
    void Fill(std::vector<std::string>& chosen, int count, const ContentRows& rows,
              const std::string& target) const override;
};

/// Misspells the target by exchanging its first lone vowel or its first lone consonant.
class DravikWordDistractorGenerator : public DravikDistractorGenerator {
public:
    using DravikDistractorGenerator::DravikDistractorGenerator;

    /// Up to `count` different misspellings, none of them a vulgar word.
    std::vector<std::string> getRandomDistractors(const std::string& target, int count) const;
    static std::string swapVowel(const std::string& word, int position);
    static std::string swapConsonant(const std::string& word, int position);
    static bool IsOKDist(const std::string& candidate, const std::string& target,
                         const std::vector<std::string>& taken);

protected:
    bool IsSameText(const std::string& instance, const std::string& target) const override;
    void Fill(std::vector<std::string>& chosen, int count, const ContentRows& rows,
              const std::string& target) const override;
};

}
