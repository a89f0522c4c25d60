/*
 * Searches a copy of the font's characters, made on first use, which must be sorted.
 */
#include "core/text/AvailableChars.h"

#include "engine/text/Font.h"

#include <algorithm>
#include <string>

namespace WendraGame {

bool AvailableChars::IsAvailable(char16_t unit) {
    static const std::u16string characters = Font::Default().Characters();
    return std::ranges::binary_search(characters, unit);
}

}
