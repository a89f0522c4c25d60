#pragma once

#include "engine/base/Enum.h"

namespace WendraGame {

class Font;

WENDRA_ENUM(TextAlignment, int, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// What becomes of the lines that do not fit a label's rectangle.
WENDRA_ENUM(TextOverflow, int, Overflow, Truncate, Ellipsis, Page);

/// Everything beside the text and the rectangle that decides where a label's characters go.
struct TextFormat {
    /// Null is the default font.
    const Font* font = nullptr;
    /// The em, in the label's local units. A capital is 0.71 of it high and a line 1.25.
    float fontSize = 32;
    /// Sets `fontSize` to the largest size between the two limits at which the text fits with no word broken.
    bool autoSize = false;
    float fontSizeMin = 12;
    float fontSizeMax = 72;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlignment alignment = TextAlignment::Center;
    bool wordWrapping = true;
    TextOverflow overflow = TextOverflow::Overflow;
    /// Extra room after each character, after each space and between lines, in hundredths of an em; may be negative.
    float characterSpacing = 0;
    float wordSpacing = 0;
    float lineSpacing = 0;
    bool richText = true;
    /// Whether a backslash followed by n or t stands for a line break or a tab.
    bool parseControlCharacters = true;

    bool operator==(const TextFormat&) const = default;
};

}
