#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/text/RichText.h"

#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

/// Where one UTF-16 unit of a text went. Tags have no entry; spaces and line breaks do.
struct TextCharacter {
    char16_t character = 0;
    /// Its place in the text as written, tags included.
    int sourceIndex = 0;
    int lineNumber = 0;
    /// Counted from 0.
    int pageNumber = 0;
    /// Whether it has ink and was not truncated.
    bool isVisible = false;
    /// The box around its ink; for a space, the room it takes before word spacing.
    Rect quad;
    /// The pen's x before and after it.
    float origin = 0;
    float advanceEnd = 0;
    float baseline = 0;
    float fontSize = 0;
    CharacterStyle style;

    Vec3 BottomLeft() const { return {quad.x, quad.y, 0}; }
    Vec3 BottomRight() const { return {quad.x + quad.width, quad.y, 0}; }
    Vec3 TopLeft() const { return {quad.x, quad.y + quad.height, 0}; }
    Vec3 TopRight() const { return {quad.x + quad.width, quad.y + quad.height, 0}; }
};

/// A run of letters and digits, with the hyphens and apostrophes inside it.
struct TextWord {
    int firstCharacterIndex = 0;
    int lastCharacterIndex = 0;
};

struct TextLine {
    /// The last character is the space or line break at which the line ends, if there is one.
    int firstCharacterIndex = 0;
    int lastCharacterIndex = 0;
    /// White space of any kind, line breaks included.
    int spaceCount = 0;
    int pageNumber = 0;
    float baseline = 0;
    /// The y of the line's top and bottom.
    float ascender = 0;
    float descender = 0;
    /// From descender to ascender, without the white space at the line's end.
    Rect extents;
};

/// A glyph or an inline picture to draw.
struct PlacedGlyph {
    int characterIndex = 0;
    /// Null for a picture.
    const Font* font = nullptr;
    unsigned id = 0;
    Vec2 origin;
    std::string sprite;
};

/// A laid-out text, in its label's local space. Every page lies in the same rectangle.
struct TextLayout {
    std::vector<TextCharacter> characters;
    std::vector<TextWord> words;
    std::vector<TextLine> lines;
    std::vector<TextLink> links;
    std::vector<PlacedGlyph> glyphs;
    int pageCount = 1;
    /// The size that was used: the format's own, or the one found by automatic sizing.
    float fontSize = 0;
    /// Whether the text is larger than the rectangle, or was cut to fit it.
    bool overflows = false;

    /// The box around the lines of a page.
    Rect Extents(int page = 0) const;
    /// The box around the ink of a page.
    Rect InkExtents(int page = 0) const;
    /// The box of a character from pen to pen and from its line's bottom to its top.
    Rect CellOf(int characterIndex) const;
    std::string WordText(int wordIndex) const;

    // Each of these gives an index, or -1 when there is none.
    int NearestWord(Vec2 point, int page = 0) const;
    int NearestLine(Vec2 point, int page = 0) const;
    int LinkAt(Vec2 point, int page = 0) const;
};

}
