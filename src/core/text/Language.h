#pragma once

#include "core/text/LanguageCode.h"

#include <string>
#include <string_view>

namespace WendraGame {

/// Every text that a user sees, looked up by key in a named sheet of the current language.
///
/// A sheet is the text asset "texts/<language>/<sheet>" together with every text asset in the folder of that name.
/// Each line is "key=text"; "\n" stands for a line break and a line that starts with "#" is a comment.
namespace Language {

constexpr LanguageCode DEFAULT_LANGUAGE = LanguageCode::EN;
constexpr std::string_view DEFAULT_SHEET = "WendraCorvane";

void SwitchLanguage(LanguageCode language);
LanguageCode CurrentLanguage();

/// Falls back on the default language; a key that is in neither is logged and comes back between "#!#" marks.
std::string Get(std::string_view key, std::string_view sheet = DEFAULT_SHEET);

bool Has(std::string_view key, std::string_view sheet = DEFAULT_SHEET);

}

}
