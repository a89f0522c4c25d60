#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace WendraGame {

/// Tells which words are spelled with known letters only. It asks about each letter once, since a search may pass
/// thousands of words, so it must not be kept across an answer.
class KnownLetters {
public:
    explicit KnownLetters(std::function<bool(const std::string&)> isKnown) : isKnown(std::move(isKnown)) {}

    /// Characters that are not letters do not count; letter case does.
    bool Spell(const std::string& text);
    bool SpellAny(const std::vector<std::string>& texts);
    /// Those of the texts that can be spelled.
    std::vector<std::string> Select(const std::vector<std::string>& texts);

private:
    bool Knows(char16_t unit);

    std::function<bool(const std::string&)> isKnown;
    std::unordered_map<char16_t, bool> verdicts;
};

}
