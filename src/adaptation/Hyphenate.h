#pragma once

#include <string>

namespace WendraGame {

/// Splits Finnish words into syllables and joins them again with a mark.
namespace Hyphenate {

/// The word's own hyphens and apostrophes are dropped: "linja-auto" gives "lin-ja-au-to".
std::string AddHyphensToWord(const std::string& word, const std::string& mark);

/// Hyphenates every run of letters. A text of fewer than three characters stays as it is.
std::string AddHyphens(const std::string& sentence, const std::string& mark);

/// The same, but leaves alone what stands in angle, curly or square brackets.
std::string AddHyphensIgnoreTags(const std::string& sentence, const std::string& mark);

}

}
