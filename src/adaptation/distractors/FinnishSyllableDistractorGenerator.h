#pragma once

#include "adaptation/distractors/DistractorGenerator.h"

namespace WendraGame {

/// Makes wrong but plausible syllables by changing one part of the target: its first consonant, its vowel or its end.
///
/// A structure spells a syllable with C for a consonant, V for a vowel, VV for a diphthong and LL for a long vowel.
class FinnishSyllableDistractorGenerator : public DistractorGenerator {
public:
    /// The setting "tonga" selects that language's letters for open syllables.
    FinnishSyllableDistractorGenerator(int forceDistractors, std::string distractorSetting);

    using DistractorGenerator::GetDistractors;
    TrialItems GetDistractors(const ContentRows& rows, const TrialItem& target, const ContentData& row) override;
    int GetMaxDistractors() const override { return maxDistractors; }

    /// Up to `count` different syllables, none of them the target or a forbidden word.
    std::vector<std::string> GetRandomDistractors(const std::string& target, const std::string& structure,
                                                  int count) const;

    /// Applies the structure's rule once, which may give the target itself. Without a structure every letter changes.
    static std::string GetRandomDistractor(const std::string& target, const std::string& structure,
                                           const std::string& setting);

    /// A variation by the syllable's own structure; where that has none, the syllable with one letter drawn anew.
    static std::string GetDifferentSyllable(const std::string& syllable);

    /// A vowel for a lower-case vowel, a consonant for anything else.
    static std::string GetRandomLetter(const std::string& letter);
    static bool isVowel(const std::string& letter);
    static bool IsAllowed(const std::string& text);

protected:
    static constexpr int MAX_ATTEMPTS = 100;

    /// A row whose name begins with "M" is a closed set: its other members are the distractors.
    static std::optional<TrialItems> ClosedSet(const TrialItem& target, const ContentData& row);

private:
    static std::optional<std::string> DrawVariation(const std::string& target, const std::string& structure,
                                                    const std::string& setting, std::span<const std::string> taken);

    /// Shared by all syllable and word generators; the one made last decides.
    static inline int maxDistractors = DEFAULT_MAX_DISTRACTORS;

    int forceDistractors;
    std::string distractorSetting;
};

}
