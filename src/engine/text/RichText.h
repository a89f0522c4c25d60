#pragma once

#include "engine/base/Color.h"
#include "engine/text/TextFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// A length written in a tag: "12" is in the label's units, "1.5em" and "150%" go by the font size.
struct TagLength {
    float units = 0;
    float ems = 0;

    float At(float fontSize) const { return units + ems * fontSize; }
};

/// What the tags in force say about a character.
struct CharacterStyle {
    std::optional<Color> color;
    std::optional<float> alpha;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TagLength size{.ems = 1};
    /// 0 left, 0.5 centre, 1 right.
    std::optional<float> align;
    std::optional<TagLength> lineHeight;
};

/// One UTF-16 unit of a text with its tags taken out.
struct StyledCharacter {
    char16_t code = 0;
    /// Its place in the text as written, in UTF-16 units.
    int sourceIndex = 0;
    CharacterStyle style;
    TagLength spaceBefore;
    /// The resource path of the picture that stands here, if any.
    std::string sprite;
};

struct TextLink {
    std::string id;
    int firstCharacterIndex = 0;
    int characterCount = 0;
};

/// A text taken apart into characters and styles. Tags may stay open; what is not a known tag stays as written.
struct RichText {
    /// The character that stands for an inline picture.
    static constexpr char16_t PICTURE = 0xFFFC;

    static RichText Parse(std::string_view text, const TextFormat& format);

    std::vector<StyledCharacter> characters;
    std::vector<TextLink> links;
};

}
