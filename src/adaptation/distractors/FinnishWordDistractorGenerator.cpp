/*
 * Makes each distractor by drawing a mistake at random and testing it against the target and the
 * words already chosen. GetDistractors first looks for a closed row through the base class, then
 * passes the target on to GetRandomDistractors. There a candidate is a double-letter mistake if
 * one is wanted and possible, otherwise now and then the word reversed, and failing both the word
 * with one syllable changed by the base class. A refused candidate costs one attempt, and a place
 * whose attempts run out stays empty.
 */
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"

#include "adaptation/Hyphenate.h"
#include "core/text/WordStructure.h"

#include <algorithm>

namespace WendraGame {

namespace {

using Letters = std::vector<std::string>;

const std::vector<std::string> UNACCEPTABLE_WORDS{"huora", "kulli", "kusi",  "kyrpä", "mulkku",
                                                  "paska", "perse", "pillu", "vittu"};

/// Up to this length, hyphens included, a breach of vowel harmony gives a distractor away.
constexpr int HARMONY_LENGTH = 5;

std::string WithoutSyllableMarks(const std::string& word) {
    return StripDashes(Text::Replace(word, "·", ""));
}

/// Levels may show words without their syllable marks, so the marks alone must not tell two words apart.
bool LooksLikeAny(const std::string& word, const std::vector<std::string>& others) {
    // "ta-lo" and "talo" count as the same word here.
    const std::string plain = WithoutSyllableMarks(word);
    return std::ranges::any_of(
        others, [&](const std::string& other) { return Text::EqualsIgnoreCase(WithoutSyllableMarks(other), plain); });
}

bool IsUsable(const std::string& candidate, const std::vector<std::string>& taken) {
    using Generator = FinnishWordDistractorGenerator;
    // "ka-tä" has five characters and mixes "a" with "ä", so it is refused; "ka-tuä" has six and
    // passes this test.
    if (Text::Length(candidate) <= HARMONY_LENGTH && Generator::ContainsBackAndForwardVowels(candidate)) return false;
    return !Generator::Unacceptable(candidate) && Generator::IsAllowed(WithoutSyllableMarks(candidate)) &&
           !LooksLikeAny(candidate, taken);
}

// Takes one letter out of the first pair of equal neighbours and leaves later pairs alone:
// "kaappi" becomes "kappi". When there is no pair the letters stay untouched, so the caller can go
// on to Double with the same list.
bool Undouble(Letters& letters) {
    const auto pair = std::ranges::adjacent_find(letters);
    if (pair == letters.end()) return false;
    letters.erase(pair);
    return true;
}

/// A single vowel can be doubled, and so can a consonant between two vowels.
bool CanDouble(const Letters& letters, size_t place) {
    constexpr auto isVowel = FinnishSyllableDistractorGenerator::isVowel;
    const std::string before = place > 0 ? letters[place - 1] : "";
    const std::string after = place + 1 < letters.size() ? letters[place + 1] : "";
    // A letter that already stands in a pair is passed over, so no letter comes to stand three
    // times in a row.
    if (letters[place] == before || letters[place] == after) return false;
    return isVowel(letters[place]) || (isVowel(before) && isVowel(after));
}

bool Double(Letters& letters) {
    // In "talo" the places are "a", "l" and "o", giving "taalo", "tallo" or "taloo"; "t" has no
    // vowel before it.
    std::vector<size_t> places;
    for (size_t place = 0; place < letters.size(); place++) {
        if (CanDouble(letters, place)) places.push_back(place);
    }
    if (places.empty()) return false;
    std::string& letter = letters[Random::Pick(places)];
    // The entry now holds two letters, so the list is fit for joining but no longer for looking at
    // neighbours.
    letter += letter;
    return true;
}

}

FinnishWordDistractorGenerator::FinnishWordDistractorGenerator(int forceDistractors, std::string distractorSetting)
    : FinnishSyllableDistractorGenerator(0, std::move(distractorSetting)), forceWordDistractors(forceDistractors) {}

TrialItems FinnishWordDistractorGenerator::GetDistractors(const ContentRows&, const TrialItem& target,
                                                          const ContentData& row) {
    if (auto others = ClosedSet(target, row)) return *others;
    // The structure serves just to find the count. It is read from the target, and the row's name
    // stands in when the target has none.
    const std::string structure = WordStructure::GetStructure(target.RichText()).value_or(row.content);
    const int count = DistractorCount(structure, forceWordDistractors);
    return ItemsFromTexts(GetRandomDistractors(target.RichText(), count, Random::Range(0, 2)));
}

std::vector<std::string>
FinnishWordDistractorGenerator::GetRandomDistractors(const std::string& target, int count, int doubleLetterCount,
                                                     const std::vector<std::string>& distractorsToAvoid) {
    // One wanted word gives a chance of 0.1, two give 0.2, and three or more 0.25. The chance is
    // taken anew for each candidate that gets this far, until a reversal has been made.
    const float reversalChance = std::min(0.25f, static_cast<float>(count) * 0.1f);
    bool reversalTried = false;
    const auto makeCandidate = [&](bool wantDoubleLetter) {
        auto candidate = wantDoubleLetter ? GetDoubleLetterDistractor(target) : std::nullopt;
        if (!candidate && !reversalTried && Random::Chance(reversalChance)) {
            candidate = GetBackwardDistractor(target);
            // Set even if the reversal is refused afterwards, so the same word is not tried again.
            // A palindrome gives no candidate and leaves the flag unset.
            reversalTried = candidate.has_value();
        }
        return candidate ? *candidate : GetRandomWordDistractor(target);
    };

    std::vector<std::string> taken = distractorsToAvoid;
    // With the target among the taken words, a draw that changed nothing is refused like a
    // repeated word.
    taken.push_back(target);
    std::vector<std::string> chosen;
    for (int place = 0; place < count; place++) {
        for (int attempt = 0; attempt < MAX_ATTEMPTS; attempt++) {
            const std::string candidate = makeCandidate(place < doubleLetterCount);
            if (!IsUsable(candidate, taken)) continue;
            chosen.push_back(candidate);
            taken.push_back(candidate);
            break;
        }
    }
    return chosen;
}

std::optional<std::string> FinnishWordDistractorGenerator::GetDoubleLetterDistractor(const std::string& target) {
    // The marks come off first so that a consonant at a syllable border has its vowels as
    // neighbours, like the "l" in "ta-lo".
    const std::string word = WithoutSyllableMarks(target);
    Letters letters = Text::Units(word);
    // Half the time a pair is made single, if there is one; in all other cases a letter is
    // doubled.
    const bool changed = (Random::Chance(0.5f) && Undouble(letters)) || Double(letters);
    if (!changed) return std::nullopt;

    const std::string result = Text::Join("", letters);
    // The old marks may no longer fit, since doubling can move a border: "ta-lo", but "tal-lo".
    return word == target ? result : Hyphenate::AddHyphens(result, "-");
}

std::optional<std::string> FinnishWordDistractorGenerator::GetBackwardDistractor(const std::string& target) {
    std::string reversed = Reverse(target);
    if (Text::EqualsIgnoreCase(reversed, target)) return std::nullopt;
    return reversed;
}

std::string FinnishWordDistractorGenerator::GetRandomWordDistractor(const std::string& target) {
    // A word without hyphens is a single part, so it goes to GetDifferentSyllable whole.
    auto syllables = Text::Split(target, '-');
    std::string& syllable = syllables[Random::Index(syllables.size())];
    syllable = GetDifferentSyllable(syllable);
    return Text::Join("-", syllables);
}

bool FinnishWordDistractorGenerator::ContainsBackAndForwardVowels(const std::string& word) {
    const std::string lowerCase = Text::ToLower(word);
    // "e" and "i" go with either group of vowels, so they are not looked for.
    return Text::IndexOfAny(lowerCase, "äöy") >= 0 && Text::IndexOfAny(lowerCase, "aou") >= 0;
}

bool FinnishWordDistractorGenerator::Unacceptable(const std::string& word) {
    return ContainsIgnoringCase(UNACCEPTABLE_WORDS, WithoutSyllableMarks(word));
}

bool FinnishWordDistractorGenerator::isDoubleLetterDistractor(const std::string& target,
                                                              const std::string& distractor) {
    return CheckDoubleLetterDifference(target, distractor) || CheckDoubleLetterDifference(distractor, target);
}

bool FinnishWordDistractorGenerator::CheckDoubleLetterDifference(const std::string& longer,
                                                                 const std::string& shorter) {
    const std::u16string units = Text::ToUtf16(longer);
    // For "takka" and "taka" the pair starts at place 2, and removing that "k" leaves the shorter
    // word. Both words should come without syllable marks, because a hyphen between two equal
    // letters keeps them from being neighbours.
    for (int place = 0; place + 1 < std::ssize(units); place++) {
        if (units[place] == units[place + 1] && Text::Remove(longer, place, 1) == shorter) return true;
    }
    return false;
}

std::string FinnishWordDistractorGenerator::Reverse(const std::string& text) {
    return Text::Reverse(text);
}

}
