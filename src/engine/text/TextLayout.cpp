/*
 * Answers questions about a finished layout: boxes around lines or ink, and which word, line or
 * link lies at a point. It changes nothing and works by page, because pages share one rectangle
 * and their boxes overlap.
 */
#include "engine/text/TextLayout.h"

#include "engine/base/Text.h"

namespace WendraGame {
namespace {

// The first box is taken as it is; joining it to an empty Rect would draw the origin in.
void Include(std::optional<Rect>& box, const Rect& more) {
    box = box ? Rect::FromMinMax(glm::min(box->Min(), more.Min()), glm::max(box->Max(), more.Max())) : more;
}

float DistanceTo(const Rect& box, Vec2 point) {
    // Inside the box both differences are negative and the result is 0. For a box from (0, 0) to
    // (10, 10) and the point (13, 14) it is the length of (3, 4), which is 5.
    return glm::length(glm::max(glm::max(box.Min() - point, point - box.Max()), 0.0f));
}

/// The index below `count` with the least distance, the first of equals; -1 when all are infinitely far.
template <typename Distance>
int Nearest(size_t count, Distance distanceOf) {
    int nearest = -1;
    float least = INFINITY;
    for (size_t i = 0; i < count; ++i) {
        const float distance = distanceOf(i);
        if (distance >= least) continue;
        least = distance;
        nearest = static_cast<int>(i);
    }
    return nearest;
}

}

Rect TextLayout::Extents(int page) const {
    std::optional<Rect> box;
    for (const TextLine& line : lines)
        if (line.pageNumber == page) Include(box, line.extents);
    return box.value_or(Rect{});
}

Rect TextLayout::InkExtents(int page) const {
    std::optional<Rect> box;
    // An ellipsis added by truncation has a glyph but no quad, so it is not counted.
    for (const TextCharacter& character : characters)
        if (character.isVisible && character.pageNumber == page) Include(box, character.quad);
    return box.value_or(Rect{});
}

Rect TextLayout::CellOf(int characterIndex) const {
    const TextCharacter& character = characters.at(characterIndex);
    const TextLine& line = lines[character.lineNumber];
    // Negative spacing can pull the pen back past its start; the max then gives a box of no width,
    // not an inverted one.
    return Rect::FromMinMax({character.origin, line.descender},
                            {std::max(character.origin, character.advanceEnd), line.ascender});
}

std::string TextLayout::WordText(int wordIndex) const {
    // at() throws for -1, so a failed search has to be caught before its result comes here.
    const TextWord& word = words.at(wordIndex);
    std::u16string text;
    for (int i = word.firstCharacterIndex; i <= word.lastCharacterIndex; ++i)
        text += characters[i].character;
    return Text::FromUtf16(text);
}

int TextLayout::NearestWord(Vec2 point, int page) const {
    return Nearest(words.size(), [&](size_t word) {
        // Measured by character, so a word broken over two lines is not credited with the space
        // between its parts.
        float least = INFINITY;
        for (int i = words[word].firstCharacterIndex; i <= words[word].lastCharacterIndex; ++i)
            if (characters[i].pageNumber == page) least = std::min(least, DistanceTo(CellOf(i), point));
        return least;
    });
}

int TextLayout::NearestLine(Vec2 point, int page) const {
    return Nearest(lines.size(), [&](size_t line) {
        // Height alone decides; how far the point is to the side does not matter.
        return lines[line].pageNumber == page ? std::abs(lines[line].extents.Center().y - point.y) : INFINITY;
    });
}

int TextLayout::LinkAt(Vec2 point, int page) const {
    for (size_t link = 0; link < links.size(); ++link) {
        const int first = links[link].firstCharacterIndex;
        // Going by character keeps the blank beside a wrapped link from counting as part of it.
        for (int i = first; i < first + links[link].characterCount; ++i)
            if (characters[i].pageNumber == page && CellOf(i).Contains(point)) return static_cast<int>(link);
    }
    return -1;
}

}
