/*
 * Searches a text, ignoring case, for the words of a comma-separated list, which ReadList stores
 * in the ascending order of length that IsInappropriate relies on.
 */
#include "adaptation/WordChecker.h"

#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame {

namespace {
constexpr std::string_view SHEET = "BadWords";
constexpr std::string_view KEY = "game_badwords";
}

void WordChecker::LoadWords() {
    // The early return keeps whatever words were there before; a newly built checker then has none
    // and flags nothing.
    if (!Language::Has(KEY, SHEET)) {
        Log::Error("Bad words were not loaded!");
        return;
    }
    ReadList(Language::Get(KEY, SHEET));
}

void WordChecker::ReadList(const std::string& list) {
    badwords.clear();
    for (const std::string& entry : Text::Split(list, ',')) {
        if (entry.empty()) break;
        // The empty word would be found in every text.
        if (!Text::IsBlank(entry)) badwords.push_back(Text::ToLower(Text::Trim(entry)));
    }
    std::ranges::sort(badwords, {}, &std::string::size);
}

bool WordChecker::IsInappropriate(const std::string& text) const {
    const std::string lowerCase = Text::ToLower(text);
    for (const std::string& word : badwords) {
        // Words come shortest first, so the first one longer than the text ends the search: for
        // "abc", a word of four bytes does.
        if (word.size() > lowerCase.size()) return false;
        if (Text::Contains(lowerCase, word)) return true;
    }
    return false;
}

}
