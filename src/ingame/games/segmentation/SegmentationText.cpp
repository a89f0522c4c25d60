/*
 * Works out pin counts, gaps and formed sentences from a laid-out text, keeping no state between
 * calls. A gap index from FindGap is what FormedSentence takes as a pin, so both must be given the
 * same text and layout. The result of FormedSentence can then be compared with ModelAnswer, since
 * both turn line breaks into spaces.
 */
#include "ingame/games/segmentation/SegmentationText.h"

#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame::SegmentationText {

namespace {

// Stands for a space that no pin has opened; marks left at the end are erased, which runs the
// words together.
constexpr char16_t JOINED = u'|';

bool IsFullStopOrComma(char16_t unit) {
    return unit == u'.' || unit == u',';
}

bool InsideBounds(const Rect& rect, Vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

}

int CountPinsNeeded(const TextLayout& layout) {
    int count = 0;
    for (const TextLine& line : layout.lines)
        count += line.spaceCount;
    // Four spaces over two lines need 4 - 1 = 3 pins. The inner max keeps an empty layout from
    // adding a pin, the outer one keeps the count from going negative.
    return std::max(0, count - std::max(0, static_cast<int>(layout.lines.size()) - 1));
}

// The first letter whose middle lies right of the point decides. In "ab cd" with letters 10 wide,
// x = 26 passes b and stops at c (middle 35): the gap is index 2, the space, and the pin stands at
// (20 + 30) / 2 = 25.
std::optional<Gap> FindGap(const TextLayout& layout, Vec2 point, const std::function<bool(int)>& reserved) {
    const std::vector<TextCharacter>& characters = layout.characters;
    const int count = static_cast<int>(characters.size());
    if (count == 0) return std::nullopt;
    for (const TextLine& line : layout.lines) {
        if (!InsideBounds(line.extents, point)) continue;
        const int last = std::min(line.lastCharacterIndex, count - 1);
        float previousRight = 0;
        for (int i = line.firstCharacterIndex; i <= last; ++i) {
            const TextCharacter& character = characters[i];
            const char16_t unit = character.character;
            // Spaces are skipped, so the letter after a space decides and the gap takes the
            // space's index.
            if (!Text::IsLetterOrDigit(unit) && !(IsFullStopOrComma(unit) && i < last - 1)) continue;
            const float middle = (character.BottomLeft().x + character.BottomRight().x) / 2;
            if (middle <= point.x) {
                if (i < last) {
                    const char16_t next = characters[i + 1].character;
                    if (Text::IsLetterOrDigit(next) || Text::IsWhiteSpace(next))
                        previousRight = character.BottomRight().x;
                }
                continue;
            }
            const bool accepted =
                i > line.firstCharacterIndex && Text::IsLetterOrDigit(unit) && i < count - 1 &&
                (Text::IsLetterOrDigit(characters[i - 1].character) || characters[i - 1].character == u' ' ||
                 IsFullStopOrComma(characters[i - 1].character)) &&
                !(reserved && reserved(i - 1));
            // A refused gap ends the search in this line; no neighbouring gap is tried instead.
            if (!accepted) break;
            return Gap{.index = i - 1,
                       .position = {(previousRight + character.BottomLeft().x) / 2, line.extents.Center().y}};
        }
    }
    return std::nullopt;
}

std::string FormedSentence(std::string_view shown, const TextLayout& layout, const std::vector<int>& pinIndices) {
    std::u16string text = Text::ToUtf16(shown);
    std::ranges::replace(text, u' ', JOINED);
    const int length = static_cast<int>(text.size());
    // A space at which a line wraps counts as a break, so it separates words without a pin.
    for (size_t line = 0; line + 1 < layout.lines.size(); ++line) {
        const int last = layout.lines[line].lastCharacterIndex;
        if (last >= 0 && last < length && text[last] == JOINED) text[last] = u'\n';
    }
    // Going from the last pin to the first keeps the smaller indices valid while spaces are
    // inserted. For "a cat", a pin at 1 gives "a cat", and a pin at 2 gives "ac at".
    for (auto pin = pinIndices.rbegin(); pin != pinIndices.rend(); ++pin) {
        if (*pin < 0 || *pin >= length) continue;
        if (text[*pin] == JOINED)
            text[*pin] = u' ';
        else
            text.insert(text.begin() + *pin + 1, u' ');
    }
    std::erase(text, JOINED);
    std::ranges::replace(text, u'\n', u' ');
    return Text::Trim(Text::FromUtf16(text));
}

std::string ModelAnswer(std::string_view shown) {
    return Text::Replace(shown, "\n", " ");
}

std::string ShownSentence(std::string_view content) {
    return Text::Trim(Text::Replace(content, "\\n", "\n"));
}

}
