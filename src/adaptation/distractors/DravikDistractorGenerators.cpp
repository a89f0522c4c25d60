/*
 * Picks the wrong answers for a spelling row in two steps: other instances of the row first, then
 * whatever the subclass supplies for the places left. Letters are filled from a weighted pool of
 * the other rows, while words are misspelled by exchanging one letter at a position that
 * `FindLone` has chosen. The number wanted depends on a count kept for each row in the player's
 * knowledge, which `getDistractors` raises to the number asked for and `trialFinished` steps after
 * the result.
 */
#include "adaptation/distractors/DravikDistractorGenerators.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/distractors/DistractorGenerator.h"
#include "adaptation/distractors/DistractorPool.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace WendraGame {

namespace {

constexpr std::u16string_view VOWELS = u"aeiouyåäö";
constexpr std::u16string_view CONSONANTS = u"bdfgjklmnprstv";
constexpr int MAX_ATTEMPTS = 100;

const std::vector<std::string> BLACK_LIST{
    "bajs",   "bög",   "fan", "fitta", "fittan", "fittor", "hora", "horan", "horor", "jävel", "jävla",
    "knulla", "knull", "kuk", "kukar", "kuken",  "neger",  "pitt", "runka", "röv",   "skit",
};

bool IsVowel(char16_t unit) {
    return VOWELS.find(unit) != VOWELS.npos;
}

/// The first vowel, or the first other character, that has none of its own kind next to it; -1 for none.
int FindLone(const std::u16string& word, bool vowel) {
    // A place outside the word is of neither kind, so the first and last letters can be lone. In
    // "katt" the lone vowel is at 1 and the lone consonant at 0; "stall" has a lone vowel at 2 but
    // no lone consonant.
    const auto isOfKind = [&](int at) { return at >= 0 && at < std::ssize(word) && IsVowel(word[at]) == vowel; };
    for (int at = 0; at < std::ssize(word); at++) {
        if (isOfKind(at) && !isOfKind(at - 1) && !isOfKind(at + 1)) return at;
    }
    return -1;
}

std::string Swap(const std::string& word, int position, std::u16string_view letters) {
    std::u16string units = Text::ToUtf16(word);
    std::u16string others(letters);
    // The present letter is removed in lower case, so the pick always changes the word, even where
    // that letter is a capital. `at` throws for a position outside the word, such as the -1 that
    // stands for none, before the unchecked access below.
    std::erase(others, Text::ToLower(units.at(position)));
    units[position] = Random::Pick(others);
    return Text::FromUtf16(units);
}

}

DravikDistractorGenerator::DravikDistractorGenerator(int maxCount, int countToKnow, int minCount, int forcedCount)
    : maxDistractors(maxCount), maxDistractorToKnow(countToKnow), minDistractors(minCount),
      forceDistractors(forcedCount) {
    if (forcedCount >= 0) minDistractors = maxDistractors = maxDistractorToKnow = forcedCount;
    // `std::clamp` in `CountFor` is undefined when its lower bound is above the upper, so the two
    // are put in order here.
    if (maxDistractors < minDistractors) {
        Log::Error("WARNING: Min distractors ({}) is larger than max ({})!", minDistractors, maxDistractors);
        std::swap(minDistractors, maxDistractors);
    }
}

TrialItems DravikDistractorGenerator::getDistractors(const ContentRows& rows, const TrialItem& target,
                                                     const ContentData& row) const {
    const int count = CountFor(row.content);
    // Raising the stored count lets the next step start from what was shown. With a minimum of 3,
    // a maximum of 4 and a stored 1, a success then leads to 4 and not to 2.
    RaiseDistractorCount(row.content, count);

    std::vector<std::string> chosen;
    for (const std::string& instance : row.instances) {
        if (std::ssize(chosen) < count && !IsSameText(instance, target.RichText())) chosen.push_back(instance);
    }
    if (std::ssize(chosen) < count) Fill(chosen, count, rows, target.RichText());
    return ItemsFromTexts(chosen);
}

int DravikDistractorGenerator::CountFor(const std::string& rowName) const {
    // A forced 0 returns before the `max` with 1, so only forcing can ask for no wrong answers at
    // all.
    if (forceDistractors >= 0) return forceDistractors;
    return std::max(1, std::clamp(PlayerKnowledge::GetDistractorsCount(rowName), minDistractors, maxDistractors));
}

void DravikDistractorGenerator::trialFinished(const std::string& rowName, TrialResult result) const {
    StepDistractorCount(rowName, result, minDistractors, maxDistractors);
}

// Case is ignored because "A" beside the target "a" would be a second right answer.
bool DravikLetterDistractorGenerator::IsSameText(const std::string& instance, const std::string& target) const {
    return Text::EqualsIgnoreCase(instance, target);
}

void DravikLetterDistractorGenerator::Fill(std::vector<std::string>& chosen, int count, const ContentRows& rows,
                                           const std::string& target) const {
    DistractorPool pool(target);
    pool.AddNeighbours(rows);
    pool.Fill(chosen, count);
}

// The comparison is exact, so an instance that differs from the target only in case can still be
// offered.
bool DravikWordDistractorGenerator::IsSameText(const std::string& instance, const std::string& target) const {
    return instance == target;
}

void DravikWordDistractorGenerator::Fill(std::vector<std::string>& chosen, int count, const ContentRows&,
                                         const std::string& target) const {
    // Positions count UTF-16 units, in which å, ä and ö take one place each, so a swap replaces a
    // whole letter.
    const std::u16string units = Text::ToUtf16(target);
    const int vowel = FindLone(units, true);
    const int consonant = FindLone(units, false);
    // A text such as "aa" has no lone letter of either kind. `chosen` then stays as it was, and
    // the trial gets fewer wrong answers than were asked for.
    if (vowel < 0 && consonant < 0) {
        Log::Error(R"(ERROR generating distractors for "{}"! No matching rules to generate from.)", target);
        return;
    }

    for (auto place = std::ssize(chosen); place < count; place++) {
        // When only one kind has a lone letter, it is used for every place; with both, each place
        // draws anew.
        const bool changeVowel = consonant < 0 || (vowel >= 0 && Random::Chance(0.5f));
        // The supply is small: a lone vowel has eight replacements, and some may be taken or
        // refused. The cap stops the search once none is left, and the place then stays empty.
        for (int attempt = 0; attempt < MAX_ATTEMPTS; attempt++) {
            const std::string candidate = changeVowel ? swapVowel(target, vowel) : swapConsonant(target, consonant);
            if (!IsOKDist(candidate, target, chosen)) continue;
            chosen.push_back(candidate);
            break;
        }
    }
}

std::vector<std::string> DravikWordDistractorGenerator::getRandomDistractors(const std::string& target,
                                                                             int count) const {
    std::vector<std::string> chosen;
    // The rows can be empty because the word form of `Fill` builds only on the target.
    Fill(chosen, count, {}, target);
    return chosen;
}

std::string DravikWordDistractorGenerator::swapVowel(const std::string& word, int position) {
    return Swap(word, position, VOWELS);
}

std::string DravikWordDistractorGenerator::swapConsonant(const std::string& word, int position) {
    return Swap(word, position, CONSONANTS);
}

bool DravikWordDistractorGenerator::IsOKDist(const std::string& candidate, const std::string& target,
                                             const std::vector<std::string>& taken) {
    // The word list is compared with the whole candidate, in any letter case. `taken` includes the
    // row's instances chosen earlier, so a misspelling cannot repeat one of them.
    return !Text::EqualsIgnoreCase(candidate, target) && !ContainsIgnoringCase(taken, candidate) &&
           !ContainsIgnoringCase(BLACK_LIST, candidate);
}

}
