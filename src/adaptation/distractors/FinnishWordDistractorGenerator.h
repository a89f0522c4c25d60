#pragma once

#include "adaptation/distractors/FinnishSyllableDistractorGenerator.h"

namespace WendraGame {

/// Makes wrong but plausible words after the mistakes that beginning readers make: a letter doubled or left single,
/// the word read backwards, one syllable changed. Words may have "-" between their syllables.
class FinnishWordDistractorGenerator : public FinnishSyllableDistractorGenerator {
public:
    FinnishWordDistractorGenerator(int forceDistractors, std::string distractorSetting);

    using DistractorGenerator::GetDistractors;
    TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row) override;

    /// Up to `count` different words. The first `doubleLetterCount` are tried as double-letter mistakes.
    static std::vector<std::string> GetRandomDistractors(const std::string& target, int count, int doubleLetterCount,
                                                         const std::vector<std::string>& distractorsToAvoid = {});

    static std::optional<std::string> GetDoubleLetterDistractor(const std::string& target);
    /// None for a palindrome.
    static std::optional<std::string> GetBackwardDistractor(const std::string& target);
    /// The word with one syllable changed.
    static std::string GetRandomWordDistractor(const std::string& target);

    /// Whether the word breaks Finnish vowel harmony.
    static bool ContainsBackAndForwardVowels(const std::string& word);
    static bool Unacceptable(const std::string& word);

    /// Whether one word is the other with a single letter written twice.
    static bool isDoubleLetterDistractor(const std::string& target, const std::string& distractor);
    static bool CheckDoubleLetterDifference(const std::string& longer, const std::string& shorter);
    static std::string Reverse(const std::string& text);

private:
    int forceWordDistractors;
};

}
