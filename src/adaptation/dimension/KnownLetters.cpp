/*
 * Judges texts one UTF-16 unit at a time: each public test ends in `Knows`, which puts a letter to
 * the callback only when it first appears.
 */
#include "adaptation/dimension/KnownLetters.h"

#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame {

// An empty text, or one without letters, counts as spelled, since no unit in it can fail.
bool KnownLetters::Spell(const std::string& text) {
    return std::ranges::all_of(Text::ToUtf16(text), [this](char16_t unit) { return Knows(unit); });
}

bool KnownLetters::SpellAny(const std::vector<std::string>& texts) {
    return std::ranges::any_of(texts, [this](const std::string& text) { return Spell(text); });
}

std::vector<std::string> KnownLetters::Select(const std::vector<std::string>& texts) {
    std::vector<std::string> spelled;
    std::ranges::copy_if(texts, std::back_inserter(spelled), [this](const std::string& text) { return Spell(text); });
    return spelled;
}

bool KnownLetters::Knows(char16_t unit) {
    const auto [verdict, isNew] = verdicts.try_emplace(unit);
    if (isNew) verdict->second = !Text::IsLetter(unit) || isKnown(Text::FromUnit(unit));
    return verdict->second;
}

}
