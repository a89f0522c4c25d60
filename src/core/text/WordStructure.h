#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace WendraGame::WordStructure {

/// A word's pattern: C for a consonant, V for a vowel, L for each half of a long vowel, and anything else as it is.
/// "taalo" gives "CLLCV". Nothing for a word of fewer than two characters.
std::optional<std::string> GetStructure(std::string_view word);

}
