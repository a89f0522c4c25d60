/*
 * Parses numbers, words and prefixes from short strings without copying, so the views returned
 * live only as long as the caller's text.
 */
#include "engine/animation/Notation.h"

#include <charconv>

namespace WendraGame::Notation {

std::optional<float> Number(std::string_view text) {
    text = Trim(text);
    float value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // The whole text must be used up: "1.5" is a number, "1.5s" is not.
    return error == std::errc() && end == text.end() ? std::optional(value) : std::nullopt;
}

float KeyNumber(const DataNode& entry) {
    const std::optional<float> number = Number(entry.key);
    if (!number) entry.Fail("expected a number in place of '" + entry.key + "'");
    return *number;
}

std::string_view Trim(std::string_view text) {
    // For blank text both searches find nothing; `npos` + 1 is 0, so the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string_view PopWord(std::string_view& text) {
    // Without a blank, `rfind` + 1 is 0 and the whole text is the word. A blank at the end would
    // give an empty word, so trim first.
    const size_t start = text.rfind(' ') + 1;
    const std::string_view word = text.substr(start);
    text = Trim(text.substr(0, start));
    return word;
}

bool Consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}
