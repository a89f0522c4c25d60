/*
 * Finds texts by key in sheets that are read on first use and cached by path, missing sheets
 * included. Get and Has first need the sheet in the current language; FindText then tries that
 * language before the default one. The language and the cache are shared by all callers, and
 * SwitchLanguage empties the cache.
 */
#include "core/text/Language.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"

#include <map>

namespace WendraGame::Language {

namespace {

using Sheet = std::map<std::string, std::string, std::less<>>;

LanguageCode currentLanguage = DEFAULT_LANGUAGE;
/// By resource path; nothing for a sheet that turned out not to exist.
std::map<std::string, std::optional<Sheet>> sheets;

void AddLines(Sheet& sheet, const ResourceFile& file) {
    for (const std::string& line : Text::SplitLines(Text::Decode(file.ReadAll()))) {
        const size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string::npos) continue;
        // Only the first "=" divides: "a=b=c" gives the key "a" and the text "b=c". The key is
        // trimmed but the text is not, and a repeated key keeps its latest text.
        sheet[Text::Trim(line.substr(0, equals))] = Text::Replace(line.substr(equals + 1), "\\n", "\n");
    }
}

std::optional<Sheet> ReadSheet(const std::string& path) {
    std::vector<const ResourceFile*> files = Resources::List(path, TextAsset::EXTENSIONS);
    // Goes first, so that the folder's files, read after it, replace its entries of the same key.
    if (const ResourceFile* main = Resources::Find(path, TextAsset::EXTENSIONS)) files.insert(files.begin(), main);
    if (files.empty()) return std::nullopt;
    Sheet sheet;
    for (const ResourceFile* file : files)
        AddLines(sheet, *file);
    return sheet;
}

const std::optional<Sheet>& GetSheet(LanguageCode language, std::string_view name) {
    const std::string path = fmt::format("texts/{}/{}", language, name);
    const auto known = sheets.find(path);
    return known != sheets.end() ? known->second : sheets[path] = ReadSheet(path);
}

const std::string* FindText(std::string_view key, std::string_view sheetName) {
    for (const LanguageCode language : {currentLanguage, DEFAULT_LANGUAGE}) {
        const std::optional<Sheet>& sheet = GetSheet(language, sheetName);
        if (!sheet) continue;
        // The pointer leads into the cache and holds only until SwitchLanguage clears it.
        if (const auto entry = sheet->find(key); entry != sheet->end()) return &entry->second;
    }
    return nullptr;
}

}

void SwitchLanguage(LanguageCode language) {
    currentLanguage = language;
    sheets.clear();
}

LanguageCode CurrentLanguage() {
    return currentLanguage;
}

std::string Get(std::string_view key, std::string_view sheet) {
    if (sheet.empty()) sheet = DEFAULT_SHEET;
    // The fallback is for keys, not sheets: if the current language lacks the sheet, the result is
    // empty even when the default language has it.
    if (!GetSheet(currentLanguage, sheet)) {
        Log::Error("The sheet with title \"{}\" does not exist!", sheet);
        Log::Info("key was {}", key);
        return {};
    }
    if (const std::string* text = FindText(key, sheet)) return *text;
    Log::Warning("MISSING LANG:{}", key);
    return fmt::format("#!#{}#!#", key);
}

bool Has(std::string_view key, std::string_view sheet) {
    if (sheet.empty()) sheet = DEFAULT_SHEET;
    return GetSheet(currentLanguage, sheet) && FindText(key, sheet);
}

}
