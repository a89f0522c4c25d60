/*
 * Parses a content text into rows and keeps the result under the text's name. ReadRows picks
 * ReadLetters or ReadFamilies by type, and both cut their lines with Line. Later calls with the
 * same name share the same unchangeable rows.
 */
#include "adaptation/generaldimension/ContentTexts.h"

#include "core/ResourceList.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <map>
#include <set>

namespace WendraGame::generaldimension {

namespace {

struct Line {
    explicit Line(const std::string& text) {
        // "a o | e" gives the items "a" and "o" and, after the bar, "e". Whatever follows a second
        // bar is ignored.
        const auto parts = Text::Split(text, '|');
        items = Text::SplitWords(parts[0]);
        if (parts.size() > 1) afterBar = Text::SplitWords(parts[1]);
    }

    std::vector<std::string> items;
    std::vector<std::string> afterBar;
};

ContentRows ReadLetters(const std::string& text) {
    ContentRows rows;
    std::set<std::string> seen;
    for (const std::string& written : ContentLines(text, "#")) {
        Line line(written);
        for (std::string& forbidden : line.afterBar)
            forbidden = Text::ToLower(forbidden);
        for (const std::string& letter : line.items) {
            // The first mention of a letter wins, along with the forbidden letters of its line; a
            // later one is just logged.
            if (seen.insert(letter).second)
                rows.push_back({.content = letter, .forbiddenDistractors = line.afterBar});
            else
                Log::Info("Duplicate item {}", letter);
        }
    }
    return rows;
}

ContentRows ReadFamilies(const std::string& text, ContentType type) {
    ContentRows rows;
    for (const std::string& written : ContentLines(text, "#")) {
        const Line line(written);
        // The number is the row's position counted from 1, so a row put in earlier renames all
        // that follow.
        const std::string name = fmt::format("{}_{}", type, rows.size() + 1);
        rows.push_back({.content = name, .instances = line.items, .distractors = line.afterBar});
    }
    return rows;
}

}

ContentText ContentText::FromResource(const std::string& path) {
    // A missing resource becomes an empty text, for which ReadRows throws.
    return {ResourceList::Instance().GetText(path).value_or(""), path};
}

std::shared_ptr<const ContentRows> ContentText::ReadRows(ContentType type) const {
    static std::map<std::string, std::shared_ptr<const ContentRows>> parsed;

    const bool ofLetters = type == ContentType::Letters;
    if (text.empty()) throw ArgumentException(ofLetters ? "Invalid letter contents" : "Invalid dimension contents");
    // The name alone is the key, so one name must stand for one text and one type.
    if (const auto known = parsed.find(name); known != parsed.end()) return known->second;

    auto rows = std::make_shared<const ContentRows>(ofLetters ? ReadLetters(text) : ReadFamilies(text, type));
    if (Platform::Facts().isDebugBuild) CheckForMissingSounds(*rows);
    // Texts without a name, or without rows, are parsed anew on each call.
    if (!name.empty() && !rows->empty()) parsed[name] = rows;
    return rows;
}

}
