#pragma once

#include "adaptation/dimension/ContentData.h"
#include "data/LevelEnums.h"

#include <memory>

namespace WendraGame::generaldimension {

inline constexpr const char* DEFAULT_LETTER_CONTENTS_FILE = "levels/letter_contents";
inline constexpr const char* DEFAULT_SYLLABLE_CONTENTS_FILE = "levels/syllable_contents";
inline constexpr const char* DEFAULT_WORD_CONTENTS_FILE = "levels/word_contents";

/// The text that a dimension is read from, easiest first, with "#" for comments.
///
/// A line of letters gives a row for each letter; after a "|" come the letters never to show beside them.
/// A line of syllables or words is one row; after a "|" come extra distractors for it.
struct ContentText {
    static ContentText FromResource(const std::string& path);

    /// Throws for an empty text.
    std::shared_ptr<const ContentRows> ReadRows(ContentType type) const;

    std::string text;
    /// A text that has a name is parsed only once in a run.
    std::string name;
};

}
