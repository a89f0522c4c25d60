/*
 * Draws random variations of a target syllable and keeps those that differ from the target and
 * from one another. GetDistractors answers a closed row from the row's own instances; otherwise
 * GetRandomDistractors calls DrawVariation once per place. DrawVariation repeats
 * GetRandomDistractor and tests what comes out, while GetRandomDistractor looks up the parts of
 * the structure and draws one of them anew. GetDifferentSyllable takes the same path with a
 * structure read from the syllable itself, which is how the word generator changes one syllable.
 */
#include "adaptation/distractors/FinnishSyllableDistractorGenerator.h"

#include "core/text/WordStructure.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <map>

namespace WendraGame {

namespace {

using Letters = std::vector<std::string>;

const Letters CONSONANTS{"p", "t", "k", "s", "l", "r", "m", "n", "v", "j", "h"};
// CONSONANTS without "v" and "j", so neither is drawn for the end of a syllable.
const Letters FINAL_CONSONANTS{"p", "t", "k", "s", "l", "r", "m", "n", "h"};
const Letters CONSONANT_PAIRS{"lp", "lt", "lk", "ls", "rp", "rt", "rk", "rs", "np", "nt", "nk", "ns", "mp"};
const Letters VOWELS{"a", "e", "i", "o", "u", "y", "ä", "ö"};
const Letters LONG_VOWELS{"aa", "ee", "ii", "oo", "uu", "yy", "ää", "öö"};
const Letters DIPHTHONGS{"ai", "ei", "oi", "ui", "äi", "öi", "yi", "au", "ou",
                         "eu", "iu", "äy", "öy", "ey", "ie", "uo", "yö"};
const Letters TONGA_VOWELS{"a", "e", "i", "o", "u"};
const Letters TONGA_CONSONANTS{"p", "t", "k", "s", "l", "m", "n", "v", "j", "h", "b", "d", "f", "g"};

constexpr std::string_view FORBIDDEN_WORDS[] = {"ass", "poo", "sex", "tit"};

/// The parts of a syllable from left to right, each given by the texts that can stand in its place.
using SyllableParts = std::vector<const Letters*>;

// A name has as many characters as its syllable has letters: "LLC" is a long vowel of two letters
// and one consonant, three in all. GetRandomDistractor compares the two lengths, so a new entry
// must keep to this.
const std::map<std::string, SyllableParts, std::less<>> SYLLABLE_STRUCTURES{
    {"CV", {&CONSONANTS, &VOWELS}},
    {"VC", {&VOWELS, &FINAL_CONSONANTS}},
    {"VV", {&DIPHTHONGS}},
    {"LL", {&LONG_VOWELS}},
    {"LLC", {&LONG_VOWELS, &FINAL_CONSONANTS}},
    {"VVC", {&DIPHTHONGS, &FINAL_CONSONANTS}},
    {"VCC", {&VOWELS, &CONSONANT_PAIRS}},
    {"CVVC", {&CONSONANTS, &DIPHTHONGS, &FINAL_CONSONANTS}},
    {"CLLC", {&CONSONANTS, &LONG_VOWELS, &FINAL_CONSONANTS}},
    {"CVV", {&CONSONANTS, &DIPHTHONGS}},
    {"CLL", {&CONSONANTS, &LONG_VOWELS}},
    {"CVCC", {&CONSONANTS, &VOWELS, &CONSONANT_PAIRS}},
    {"CVC", {&CONSONANTS, &VOWELS, &FINAL_CONSONANTS}},
};
const SyllableParts TONGA_OPEN_SYLLABLE{&TONGA_CONSONANTS, &TONGA_VOWELS};
/// Finnish has no syllables of consonants alone, so there is no rule to change one by.
constexpr std::string_view NO_VOWEL = "CC";

// With the setting "tonga" both "CV" and "CC" use the open Tonga syllable; other structures use
// the Finnish table whatever the setting. Null means that there is no rule, which is the case for
// "CC" without "tonga".
const SyllableParts* FindParts(const std::string& structure, const std::string& setting) {
    if ((structure == "CV" || structure == NO_VOWEL) && Text::EqualsIgnoreCase(setting, "tonga"))
        return &TONGA_OPEN_SYLLABLE;
    const auto found = SYLLABLE_STRUCTURES.find(structure);
    return found == SYLLABLE_STRUCTURES.end() ? nullptr : &found->second;
}

// Copies the target part by part and draws one part anew. For "kuu" as "CLL" the parts are one and
// two letters long; if the long vowel is picked, "k" is copied and "aa" may follow, giving "kaa".
// The draw can also return "uu", so callers must compare the result with the target.
std::string ChangeOnePart(const std::string& target, const SyllableParts& parts) {
    const Letters* changed = Random::Pick(parts);
    std::string result;
    int start = 0;
    for (const Letters* part : parts) {
        // The first text gives the length of the whole part, so all texts in one list must have
        // the same number of letters.
        const int length = Text::Length(part->front());
        // The picked part is recognised by the address of its list. A structure that named one
        // list twice could have both places changed; "CVC" avoids this because its two consonants
        // come from different lists.
        result += part == changed ? Random::Pick(*part) : Text::Substring(target, start, length);
        start += length;
    }
    return result;
}

/// For a text of no known structure: one letter gives way to another of its kind.
std::string ChangeOneLetter(const std::string& target) {
    Letters letters = Text::Units(target);
    if (letters.empty()) return target;

    std::string& letter = letters[Random::Index(letters.size())];
    // A letter in neither list, such as "d", gives way to one of the text's own letters: "da"
    // becomes "aa" or stays "da".
    if (ContainsIgnoringCase(VOWELS, letter))
        letter = Random::Pick(VOWELS);
    else
        letter = Random::Pick(ContainsIgnoringCase(CONSONANTS, letter) ? CONSONANTS : letters);
    return Text::Join("", letters);
}

}

FinnishSyllableDistractorGenerator::FinnishSyllableDistractorGenerator(int forceDistractors,
                                                                       std::string distractorSetting)
    : forceDistractors(forceDistractors), distractorSetting(std::move(distractorSetting)) {
    maxDistractors = forceDistractors >= 1 ? forceDistractors : DEFAULT_MAX_DISTRACTORS;
}

TrialItems FinnishSyllableDistractorGenerator::GetDistractors(const ContentRows&, const TrialItem& target,
                                                              const ContentData& row) {
    if (auto others = ClosedSet(target, row)) return *others;
    const int count = DistractorCount(row.content, forceDistractors);
    return ItemsFromTexts(GetRandomDistractors(target.RichText(), row.content, count));
}

std::optional<TrialItems> FinnishSyllableDistractorGenerator::ClosedSet(const TrialItem& target,
                                                                        const ContentData& row) {
    // Without a value the caller goes on to make variations. A closed row that holds just the
    // target gives an empty list instead, and the caller returns that as it is.
    if (!row.content.starts_with('M')) return std::nullopt;
    std::vector<std::string> others = row.instances;
    std::erase(others, target.RichText());
    return ItemsFromTexts(others);
}

std::vector<std::string> FinnishSyllableDistractorGenerator::GetRandomDistractors(const std::string& target,
                                                                                  const std::string& structure,
                                                                                  int count) const {
    std::vector<std::string> chosen;
    // A place for which no variation is found is left out. For "aa" as "LL" there are eight long
    // vowels, so even a count of 10 gives at most seven distractors.
    for (int place = 0; place < count; place++) {
        auto candidate = DrawVariation(target, structure, distractorSetting, chosen);
        if (candidate) chosen.push_back(std::move(*candidate));
    }
    return chosen;
}

std::optional<std::string> FinnishSyllableDistractorGenerator::DrawVariation(const std::string& target,
                                                                             const std::string& structure,
                                                                             const std::string& setting,
                                                                             std::span<const std::string> taken) {
    // GetRandomDistractor would return the target unchanged here, so every attempt would be
    // wasted.
    if (structure == NO_VOWEL && !FindParts(structure, setting)) {
        Log::Info("SyllableDistractorGenerator couldn't find category {}", structure);
        return std::nullopt;
    }
    // The limit ends the search when all variations are already taken.
    for (int attempt = 0; attempt < MAX_ATTEMPTS; attempt++) {
        std::string candidate = GetRandomDistractor(target, structure, setting);
        if (!Text::EqualsIgnoreCase(candidate, target) && IsAllowed(candidate) &&
            !ContainsIgnoringCase(taken, candidate))
            return candidate;
    }
    return std::nullopt;
}

std::string FinnishSyllableDistractorGenerator::GetDifferentSyllable(const std::string& syllable) {
    if (const auto structure = WordStructure::GetStructure(syllable)) {
        if (auto variation = DrawVariation(syllable, *structure, "", {})) return *variation;
    }
    Letters letters = Text::Units(syllable);
    if (letters.empty()) return syllable;
    std::string& letter = letters[Random::Index(letters.size())];
    // The letter drawn may be the old one, so this fallback can return the syllable unchanged; it
    // is not tested against the forbidden words either. The word generator tests the finished
    // word.
    letter = GetRandomLetter(letter);
    return Text::Join("", letters);
}

std::string FinnishSyllableDistractorGenerator::GetRandomDistractor(const std::string& target,
                                                                    const std::string& structure,
                                                                    const std::string& setting) {
    const std::string name = Text::Trim(structure);
    if (name.empty()) {
        Letters letters = Text::Units(target);
        std::ranges::transform(letters, letters.begin(), GetRandomLetter);
        return Text::Join("", letters);
    }
    const SyllableParts* parts = FindParts(name, setting);
    if (!parts && name == NO_VOWEL) return target;
    // A target shorter than its structure cannot be cut into the parts: "a" given as "CVC" has one
    // letter for three places, so one letter is changed instead.
    if (!parts || Text::Length(target) < Text::Length(name)) return ChangeOneLetter(target);
    return ChangeOnePart(target, *parts);
}

std::string FinnishSyllableDistractorGenerator::GetRandomLetter(const std::string& letter) {
    // "å" counts as a vowel but is missing from VOWELS, so it is replaced by one of the other
    // eight. Consonants come from the list for syllable ends, so "v" and "j" are never drawn.
    const bool vowel = letter == "å" || std::ranges::find(VOWELS, letter) != VOWELS.end();
    return Random::Pick(vowel ? VOWELS : FINAL_CONSONANTS);
}

bool FinnishSyllableDistractorGenerator::isVowel(const std::string& letter) {
    return ContainsIgnoringCase(VOWELS, letter);
}

bool FinnishSyllableDistractorGenerator::IsAllowed(const std::string& text) {
    // The whole text is compared: "poo" is refused, "pool" is not.
    return std::ranges::find(FORBIDDEN_WORDS, text) == std::end(FORBIDDEN_WORDS);
}

}
