/*
 * Puts a mark between the syllables of words, by rules on vowels and consonants and without a
 * dictionary. A sentence is cut into runs of letters, each run is split as a word, and everything
 * between them is copied as it stands. The work is done on UTF-16 units, so that "ä" and "ö" count
 * as one letter each.
 */
#include "adaptation/Hyphenate.h"

#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame::Hyphenate {

namespace {

constexpr std::u16string_view VOWELS = u"aeiouyäö";
// The spaces keep a pair of vowels from matching across two entries.
constexpr std::u16string_view DIPHTHONGS = u"ai au ei eu ey ie iu iy oi ou ui uo yi yö äi äy öi öy";
constexpr std::u16string_view OPENING_BRACKETS = u"<{[";
constexpr std::u16string_view CLOSING_BRACKETS = u">}]";
constexpr int SHORTEST_TEXT_TO_SPLIT = 3;

/// A syllable has one nucleus; a glide is the second half of its long vowel or diphthong.
enum class Role { Consonant, Nucleus, Glide };

bool IsIn(std::u16string_view set, char16_t unit) {
    return set.find(unit) != set.npos;
}

bool IsJoiner(char16_t unit) {
    return unit == u'\'' || unit == u'-';
}

bool StayTogether(char16_t first, char16_t second) {
    return first == second || DIPHTHONGS.find(std::u16string{first, second}) != DIPHTHONGS.npos;
}

std::vector<Role> Roles(const std::u16string& word) {
    std::vector<Role> roles;
    char16_t previous = 0;
    for (char16_t written : word) {
        const char16_t unit = Text::ToLower(written);
        // Only a nucleus can take a glide, so a third vowel opens a new syllable: "kauan" becomes
        // "kau-an".
        const bool afterNucleus = !roles.empty() && roles.back() == Role::Nucleus;
        if (!IsIn(VOWELS, unit))
            roles.push_back(Role::Consonant);
        else
            roles.push_back(afterNucleus && StayTogether(previous, unit) ? Role::Glide : Role::Nucleus);
        previous = unit;
    }
    return roles;
}

/// Where the syllable that ends just before `end` begins: one consonant before its nucleus, or at a consonant that
/// would otherwise be left alone at the start of the word.
size_t SyllableStart(const std::u16string& word, const std::vector<Role>& roles, size_t end) {
    size_t start = end - 1;
    // Without a nucleus this runs to 0, so a word such as "brr" stays whole.
    while (start > 0 && roles[start] != Role::Nucleus)
        start--;
    // A joiner is not pulled into the next syllable: "vaa'an" gives "vaa-an".
    if (start > 0 && roles[start - 1] == Role::Consonant && !IsJoiner(word[start - 1])) start--;
    // In "kruunu" the first syllable would start at "r"; this brings the "k" in, for "kruu-nu".
    return start == 1 && roles[0] == Role::Consonant ? 0 : start;
}

std::string HyphenateSentence(const std::string& sentence, const std::string& mark, bool skipBrackets) {
    const std::u16string units = Text::ToUtf16(sentence);
    if (std::ssize(units) < SHORTEST_TEXT_TO_SPLIT) return sentence;

    std::u16string result;
    int depth = 0;
    for (auto position = units.begin(); position != units.end();) {
        const auto wordEnd = std::find_if_not(position, units.end(), Text::IsLetter);
        if (wordEnd == position) {
            // Depth stays 0 when brackets are not skipped, so every word is split. When they are,
            // "<b>talo</b>" becomes "<b>ta-lo</b>".
            if (skipBrackets) depth += IsIn(OPENING_BRACKETS, *position) - IsIn(CLOSING_BRACKETS, *position);
            result += *position++;
            continue;
        }
        const std::u16string word(position, wordEnd);
        result += depth == 0 ? Text::ToUtf16(AddHyphensToWord(Text::FromUtf16(word), mark)) : word;
        position = wordEnd;
    }
    return Text::FromUtf16(result);
}

}

std::string AddHyphensToWord(const std::string& word, const std::string& mark) {
    const std::u16string units = Text::ToUtf16(word);
    const std::vector<Role> roles = Roles(units);

    std::vector<std::string> syllables;
    // Works from the end of the word, because a syllable's start depends on the nucleus found by
    // walking back. Each start lies before its end, so the loop finishes.
    for (size_t end = units.size(); end > 0;) {
        const size_t start = SyllableStart(units, roles, end);
        std::u16string syllable = units.substr(start, end - start);
        // Joiners go only now, since the roles are matched to positions in the full word.
        std::erase_if(syllable, IsJoiner);
        syllables.push_back(Text::FromUtf16(syllable));
        end = start;
    }
    std::ranges::reverse(syllables);
    return Text::Join(mark, syllables);
}

std::string AddHyphens(const std::string& sentence, const std::string& mark) {
    return HyphenateSentence(sentence, mark, false);
}

std::string AddHyphensIgnoreTags(const std::string& sentence, const std::string& mark) {
    return HyphenateSentence(sentence, mark, true);
}

}
