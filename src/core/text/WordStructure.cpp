/*
 * Sorts the characters of a word into consonants and vowels, in UTF-16 so that "ä" is a single
 * unit.
 */
#include "core/text/WordStructure.h"

#include "engine/base/Text.h"

namespace WendraGame::WordStructure {

std::optional<std::string> GetStructure(std::string_view word) {
    constexpr std::u16string_view VOWELS = u"aeiouyäöå";
    const std::u16string units = Text::ToUtf16(Text::ToLower(word));
    if (units.size() < 2) return std::nullopt;

    std::u16string pattern;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (VOWELS.find(unit) != std::u16string_view::npos) {
            // Looks both ways, so that each half of "aa" becomes L; in "ai" the neighbours differ
            // and both become V.
            const bool isLong = (i > 0 && units[i - 1] == unit) || (i + 1 < units.size() && units[i + 1] == unit);
            pattern += isLong ? u'L' : u'V';
        } else {
            pattern += Text::IsLetter(unit) ? u'C' : unit;
        }
    }
    return Text::FromUtf16(pattern);
}

}
