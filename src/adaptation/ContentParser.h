#pragma once

#include "adaptation/TrialItem.h"

#include <map>
#include <span>
#include <string_view>

namespace WendraGame {

class LevelSettings;

/// Reads the two common shapes of level content.
///
/// An item definition is a text with optional tags: `cat image="cat" sound="meow" target="true"`.
/// A grouped set is the items of one trial on one line, targets before the bar: `ka[kaa] la(fish) | ta, po`.
/// Content that cannot be understood throws.
namespace ContentParser {

namespace ItemTags {
inline constexpr std::string_view IMAGE = "image";
inline constexpr std::string_view TEXT = "text";
inline constexpr std::string_view HIDE_ITEM_BACKGROUND = "hideItemBackground";
inline constexpr std::string_view ITEM_TYPE = "itemType";
inline constexpr std::string_view TARGET = "target";
inline constexpr std::string_view SOUND = "sound";
}

enum class OnMalformedLine { Throw, LogAndSkip };

using TagValues = std::map<std::string, std::string, std::less<>>;

/// A comment begins with ";" or "//".
bool IsBlankOrComment(const std::string& line);

/// Null for an empty line or a comment. Sounds and pictures are not looked up.
TrialItemPtr ParseItem(const std::string& definition, ItemCase itemCase, const std::string& soundFolder);

/// Moves the named tags into `values` and returns the rest of the definition, trimmed.
std::string ParseItemTags(TagValues& values, std::string definition, std::span<const std::string_view> tags);
std::optional<std::string> GetItemField(const TagValues& values, std::string_view tag);

/// One set a line, or `group:` blocks of item definitions, or the lines of the ".txt" resource named first.
std::vector<TrialItems> ParseGroupedSets(const std::vector<std::string>& content, ItemCase itemCase,
                                         const LevelSettings& settings,
                                         OnMalformedLine onMalformedLine = OnMalformedLine::Throw);
TrialItems ParseSimpleGroupedSet(std::string line, ItemCase itemCase, const LevelSettings& settings);

/// Cuts the first `tag="value"` at or after byte `start` out of the line and returns the value.
std::optional<std::string> GetTag(std::string_view tag, std::string& line, size_t start = 0);

}

}
