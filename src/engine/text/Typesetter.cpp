/*
 * Breaks text into rows and places its characters and glyphs in a rectangle whose y grows upwards.
 * The constructor parses the text, picks fonts and shapes runs once, with advances in ems, so that
 * rows can then be broken at one size after another without shaping again. Set finds the size,
 * breaks the rows, deals them out to pages and places them, and truncation then hides what does
 * not fit. Rows cover the characters in order and without gaps, so a character has the same index
 * in the parsed text, the shapes and the layout, and link indices carry over unchanged.
 */
#include "engine/text/Typesetter.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace WendraGame {
namespace {

// In ems, like a shaped advance.
constexpr float TAB_WIDTH = 1.0f;
constexpr float SPACING_UNIT = 0.01f;
/// A text still fits the size it was measured to have, whatever rounding has done to that since.
constexpr float FIT_TOLERANCE = 1.0005f;
// Each step halves the range: between 12 and 72 the result is within 60 / 1024, about 0.06, of the
// limit of what fits.
constexpr int AUTO_SIZE_STEPS = 10;
constexpr char16_t NO_BREAK_SPACE = 0xA0;
// Unicode does not class this as white space, so IsBreakingSpace has to name it.
constexpr char16_t ZERO_WIDTH_SPACE = 0x200B;

bool IsSpace(char16_t code) {
    return u_isUWhiteSpace(code);
}

bool IsBreakingSpace(char16_t code) {
    return (IsSpace(code) && code != NO_BREAK_SPACE) || code == ZERO_WIDTH_SPACE;
}

/// Whether the unit belongs with the one before: an accent, or the second half of a surrogate pair.
bool IsContinuation(char16_t code) {
    return U16_IS_TRAIL(code) || (U_GET_GC_MASK(code) & U_GC_M_MASK);
}

bool IsWordPart(char16_t code) {
    return u_isalnum(code) || (U_GET_GC_MASK(code) & U_GC_M_MASK);
}

// Joins two parts of a word only when it stands alone between them; FindWords checks that.
bool IsWordJoiner(char16_t code) {
    return std::u16string_view(u"-'\u2019\u2010\u2011\u00AD").find(code) != std::u16string_view::npos;
}

std::vector<TextWord> FindWords(const std::vector<TextCharacter>& characters) {
    std::vector<TextWord> words;
    for (int i = 0; i < std::ssize(characters); ++i) {
        if (!IsWordPart(characters[i].character)) continue;
        // The units between this one and the last word. In "don't" the t comes 1 after the n,
        // across a joiner, so the word grows to take in both; in "a--b" the gap is 2 and a new
        // word starts. INT_MAX makes the first word start.
        const int gap = words.empty() ? INT_MAX : i - words.back().lastCharacterIndex - 1;
        if (gap == 0 || (gap == 1 && IsWordJoiner(characters[i - 1].character)))
            words.back().lastCharacterIndex = i;
        else
            words.push_back({i, i});
    }
    return words;
}

/// An area with no width or no height does not limit the text that way.
Vec2 RoomIn(const Rect& area) {
    return {area.width > 0 ? area.width : Math::INFINITE, area.height > 0 ? area.height : Math::INFINITE};
}

/// The share of the spare room that lies left of the text and above it.
Vec2 SpareShare(TextAlignment alignment) {
    // Relies on the alignments being listed row by row, three to a row: BottomRight is 8, giving
    // column 2 and row 2, so (1, 1), while Top is 1 and gives (0.5, 0).
    const int cell = static_cast<int>(alignment);
    return Vec2(cell % 3, cell / 3) * 0.5f;
}

}

Typesetter::Typesetter(std::string_view source, const TextFormat& format)
    : format(format), text(RichText::Parse(source, format)), shapes(text.characters.size()) {
    ChooseFonts();
    const int count = static_cast<int>(shapes.size());
    // A run is a stretch with one font; changes of size or colour do not split it. Pictures and
    // control characters have no font, so they end a run and are not shaped.
    for (int first = 0, end = 0; first < count; first = end) {
        while (end < count && shapes[end].font == shapes[first].font)
            ++end;
        if (shapes[first].font) ShapeRun(first, end);
    }
}

void Typesetter::ChooseFonts() {
    for (size_t i = 0; i < shapes.size(); ++i) {
        const StyledCharacter& character = text.characters[i];
        if (!character.sprite.empty()) {
            shapes[i].advance = PICTURE_SIZE;
        } else if (character.code < u' ') {
            shapes[i].advance = character.code == u'\t' ? TAB_WIDTH : 0;
        } else if (i > 0 && IsContinuation(character.code)) {
            // Sharing the font keeps an accent or the second half of a pair in the same run as
            // what it belongs to. It needs the unit before to have been settled, hence the order
            // of the loop.
            shapes[i].font = shapes[i - 1].font;
        } else {
            char32_t code = character.code;
            // Half a surrogate pair names no character, so the font is looked up with both halves
            // joined.
            if (U16_IS_LEAD(code) && i + 1 < shapes.size())
                code = U16_GET_SUPPLEMENTARY(code, text.characters[i + 1].code);
            const Font& family = format.font ? *format.font : Font::Default();
            shapes[i].font = &family.Styled(character.style.bold, character.style.italic).FontFor(code);
        }
    }
}

void Typesetter::ShapeRun(int first, int end) {
    std::u16string run;
    for (int i = first; i < end; ++i)
        run += text.characters[i].code;
    for (const ShapedGlyph& glyph : shapes[first].font->Shape(run)) {
        // Several glyphs may belong to one unit, and in a ligature one glyph may stand for
        // several; the units left over keep no glyphs and an advance of 0.
        Shape& shape = shapes[first + glyph.unit];
        // Just the first index and a count are kept, so the glyphs of one unit have to come one
        // after another.
        if (shape.glyphCount++ == 0) shape.firstGlyph = static_cast<int>(glyphs.size());
        shape.advance += glyph.advance;
        glyphs.push_back(glyph);
    }
}

float Typesetter::SizeOf(int index, float fontSize) const {
    // A relative size can fall below zero: "-40" at a font size of 32 would be -8.
    return std::max(0.0f, text.characters[index].style.size.At(fontSize));
}

/// How far the pen moves over a character, spacing included.
float Typesetter::StepOf(int index, float fontSize) const {
    // Spacing waits until after the accent or second half, which would otherwise drift away from
    // its letter. With a character spacing of 5 and a word spacing of 10, a space of 0.25 em at
    // size 32 moves the pen by (0.25 + 0.15) * 32 = 12.8.
    const bool accentFollows = index + 1 < std::ssize(shapes) && IsContinuation(text.characters[index + 1].code);
    float spacing = accentFollows ? 0 : format.characterSpacing;
    if (IsSpace(text.characters[index].code)) spacing += format.wordSpacing;
    return (shapes[index].advance + spacing * SPACING_UNIT) * SizeOf(index, fontSize);
}

// Takes characters until one with ink passes the width, then goes back to the last gap. With
// letters 30 wide, a space of 10 and a width of 100, "ab cd" reaches 130 at the d and returns "ab
// " with a width of 60. Nothing is refused before the row has ink, so a row holds at least one
// character and BreakRows moves on even when the width is tiny.
Typesetter::Row Typesetter::NextRow(int first, float fontSize, float width) const {
    Row row{.first = first, .last = first};
    std::optional<Row> atLastGap;
    bool hasInk = false;
    float pen = 0;
    for (int i = first; i < std::ssize(shapes); ++i) {
        const char16_t code = text.characters[i].code;
        const float size = SizeOf(i, fontSize);
        pen += text.characters[i].spaceBefore.At(fontSize);
        const bool followsLetter = hasInk && IsWordPart(text.characters[i - 1].code);
        // Breaking spaces are not tested against the width and do not add to it, so those at a
        // row's end hang over the edge and do not disturb alignment.
        if (!IsBreakingSpace(code)) {
            const float right = pen + shapes[i].advance * size;
            if (format.wordWrapping && hasInk && right > width * FIT_TOLERANCE && !IsContinuation(code)) {
                // The copy in `atLastGap` was made before this flag was set, so the flag reaches
                // the caller only when there was no gap and the row ends inside a word.
                row.breaksWord = true;
                return atLastGap.value_or(row);
            }
            row.width = right;
            hasInk = true;
        }
        pen += StepOf(i, fontSize);
        row.last = i;
        // Spaces and line breaks count here too, which gives a blank line its height.
        row.ascent = std::max(row.ascent, ASCENT * size);
        row.descent = std::max(row.descent, DESCENT * size);
        if (code == u'\n') break;
        // A gap needs ink before it, or leading spaces could become a row of their own. A hyphen
        // counts after a letter or digit, so "well-known" may break there but "-5" may not.
        if ((hasInk && IsBreakingSpace(code)) || (followsLetter && code == u'-')) atLastGap = row;
    }
    return row;
}

std::vector<Typesetter::Row> Typesetter::BreakRows(float fontSize, float width) const {
    std::vector<Row> rows;
    // A line break belongs to the row it ends, so one at the very end of the text adds no further
    // row.
    for (int first = 0; first < std::ssize(shapes); first = rows.back().last + 1) {
        Row row = NextRow(first, fontSize, width);
        if (!rows.empty()) {
            // The distance from baseline to baseline follows the line height in force at the end
            // of the row above. At size 32, "100%" gives 1.25 * 32 = 40, and a line spacing of 10
            // adds 3.2.
            const auto& lineHeight = text.characters[rows.back().last].style.lineHeight;
            row.drop = lineHeight ? lineHeight->At(fontSize) : rows.back().descent + row.ascent;
            row.drop += format.lineSpacing * SPACING_UNIT * fontSize;
        }
        rows.push_back(row);
    }
    return rows;
}

Vec2 Typesetter::SizeOf(std::span<const Row> rows) {
    if (rows.empty()) return {};
    Vec2 size;
    // Takes the first row's drop away in advance, since the loop adds it back. This lets a page
    // begin with a row from the middle of the text.
    float baseline = rows.front().ascent - rows.front().drop;
    for (const Row& row : rows) {
        baseline += row.drop;
        // The maximum is kept because a negative drop can leave a later row higher than an earlier
        // one.
        size = glm::max(size, {row.width, baseline + row.descent});
    }
    return size;
}

Vec2 Typesetter::Measure(float fontSize, float width) const {
    return SizeOf(BreakRows(fontSize, width));
}

bool Typesetter::Fits(float fontSize, Vec2 room) const {
    const std::vector<Row> rows = BreakRows(fontSize, room.x);
    return std::ranges::none_of(rows, &Row::breaksWord) &&
           glm::all(glm::lessThanEqual(SizeOf(rows), room * FIT_TOLERANCE));
}

float Typesetter::FittingSize(Vec2 room) const {
    if (Fits(format.fontSizeMax, room)) return format.fontSizeMax;
    // `fitting` is the lower limit or a size that was seen to fit, and `tooLarge` one that did
    // not. Between 12 and 72 the first try is 42, then 57 if that fits or 27 if not. The lower
    // limit itself is not tested: it is the answer even when the text is too large for it.
    float fitting = std::min(format.fontSizeMin, format.fontSizeMax);
    float tooLarge = format.fontSizeMax;
    for (int step = 0; step < AUTO_SIZE_STEPS; ++step) {
        const float size = (fitting + tooLarge) / 2;
        (Fits(size, room) ? fitting : tooLarge) = size;
    }
    return fitting;
}

TextLayout Typesetter::Set(const Rect& area) const {
    const Vec2 room = RoomIn(area);
    TextLayout layout{.links = text.links, .pageCount = 0};
    layout.fontSize = format.autoSize ? FittingSize(room) : format.fontSize;
    layout.characters.reserve(shapes.size());
    const std::vector<Row> rows = BreakRows(layout.fontSize, room.x);
    // Measured over all rows before they are split into pages, so text spread over several pages
    // still counts as overflowing.
    layout.overflows = glm::any(glm::greaterThan(SizeOf(rows), room * FIT_TOLERANCE));

    for (std::span<const Row> rest = rows; !rest.empty();) {
        // A page takes at least one row, even one taller than the room; otherwise the loop would
        // not end.
        size_t count = format.overflow == TextOverflow::Overflow ? rest.size() : 1;
        while (count < rest.size() && SizeOf(rest.first(count + 1)).y <= room.y * FIT_TOLERANCE)
            ++count;
        PlacePage(rest.first(count), area, layout.pageCount++, layout);
        rest = rest.subspan(count);
    }
    // Empty text has no rows and so no pages, but still reports one.
    layout.pageCount = std::max(layout.pageCount, 1);
    const bool cuts = format.overflow == TextOverflow::Truncate || format.overflow == TextOverflow::Ellipsis;
    if (cuts && layout.overflows && !rows.empty()) Truncate(area, layout);
    layout.words = FindWords(layout.characters);
    return layout;
}

void Typesetter::PlacePage(std::span<const Row> rows, const Rect& area, int page, TextLayout& layout) const {
    const Vec2 share = SpareShare(format.alignment);
    // With a height of 100, rows of 60 and centring, the top lies 20 below the area's top. A
    // height of 0 makes the spare room negative, which centres the text on the area's y.
    const float top = area.Max().y - (area.height - SizeOf(rows).y) * share.y;
    // Adding the drop cancels the one the loop takes off first, so the first baseline lies exactly
    // one ascent below the top.
    float baseline = top - rows.front().ascent + rows.front().drop;
    for (const Row& row : rows) {
        baseline -= row.drop;
        float spare = area.width - row.width;
        // A line that will be cut keeps its beginning.
        if (format.overflow != TextOverflow::Overflow && area.width > 0) spare = std::max(spare, 0.0f);
        const float left = area.x + spare * text.characters[row.first].style.align.value_or(share.x);
        PlaceRow(row, {left, baseline}, page, layout);
    }
}

void Typesetter::PlaceRow(const Row& row, Vec2 pen, int page, TextLayout& layout) const {
    TextLine line{.firstCharacterIndex = row.first,
                  .lastCharacterIndex = row.last,
                  .pageNumber = page,
                  .baseline = pen.y,
                  .ascender = pen.y + row.ascent,
                  .descender = pen.y - row.descent,
                  .extents = {pen.x, pen.y - row.descent, row.width, row.ascent + row.descent}};
    for (int i = row.first; i <= row.last; ++i) {
        const StyledCharacter& styled = text.characters[i];
        const float size = SizeOf(i, layout.fontSize);
        // Space from a tag goes by the label's font size, not by the size of the character after
        // it.
        const float origin = pen.x + styled.spaceBefore.At(layout.fontSize);
        pen.x = origin + StepOf(i, layout.fontSize);
        layout.characters.push_back(
            {.character = styled.code,
             .sourceIndex = styled.sourceIndex,
             .lineNumber = static_cast<int>(layout.lines.size()),
             .pageNumber = page,
             .quad = {origin, pen.y - DESCENT * size, shapes[i].advance * size, (ASCENT + DESCENT) * size},
             .origin = origin,
             .advanceEnd = pen.x,
             .baseline = pen.y,
             .fontSize = size,
             .style = styled.style});
        // Works on the character just added, which it finds by index.
        PlaceGlyphs(i, layout);
        line.spaceCount += IsSpace(styled.code);
    }
    layout.lines.push_back(line);
}

void Typesetter::PlaceGlyphs(int index, TextLayout& layout) const {
    TextCharacter& character = layout.characters[index];
    Vec2 pen(character.origin, character.baseline);
    if (const std::string& sprite = text.characters[index].sprite; !sprite.empty()) {
        character.isVisible = true;
        layout.glyphs.push_back({.characterIndex = index, .origin = pen, .sprite = sprite});
        return;
    }
    const Shape& shape = shapes[index];
    for (const ShapedGlyph& glyph : std::span(glyphs).subspan(shape.firstGlyph, shape.glyphCount)) {
        const Vec2 origin = pen + glyph.offset * character.fontSize;
        pen.x += glyph.advance * character.fontSize;
        const Rect ink = shape.font->InkBox(glyph.id);
        // A glyph without ink, such as a space, has moved the pen but is not drawn, and the quad
        // stays the advance box set by PlaceRow.
        if (ink.width <= 0) continue;
        const Vec2 low = origin + ink.Min() * character.fontSize;
        const Vec2 high = origin + ink.Max() * character.fontSize;
        // `isVisible` also tells whether the quad holds ink yet: the first inked glyph replaces
        // the advance box and later ones widen it. It must therefore be set after the quad.
        character.quad = character.isVisible ? Rect::FromMinMax(glm::min(low, character.quad.Min()),
                                                                glm::max(high, character.quad.Max()))
                                             : Rect::FromMinMax(low, high);
        character.isVisible = true;
        layout.glyphs.push_back({.characterIndex = index, .font = shape.font, .id = glyph.id, .origin = origin});
    }
}

/// Hides what lies beyond the first page or the right edge, and ends each shortened line with an ellipsis if asked.
void Typesetter::Truncate(const Rect& area, TextLayout& layout) const {
    const Font& font = (format.font ? *format.font : Font::Default()).Styled(format.bold, format.italic);
    const bool marksCut = format.overflow == TextOverflow::Ellipsis;
    const ShapedGlyph dots = font.Shape(u"\u2026").at(0);
    for (size_t number = 0; number < layout.lines.size(); ++number) {
        TextLine& line = layout.lines[number];
        // The last line of the first page is treated as cut even when it fits the width, so that
        // it can show that more text follows.
        const bool restIsCut = number + 1 < layout.lines.size() && layout.lines[number + 1].pageNumber > 0;
        if (!restIsCut && line.pageNumber == 0 && line.extents.width <= RoomIn(area).x * FIT_TOLERANCE) continue;

        // Leaves room for the ellipsis: with a width of 200 from x 0 and dots of 0.8 em at size
        // 20, characters must end by 200.1 - 16 = 184.1.
        const float limit = area.x + RoomIn(area).x * FIT_TOLERANCE - (marksCut ? dots.advance * layout.fontSize : 0);
        int lastShown = -1;
        for (int i = line.firstCharacterIndex; i <= line.lastCharacterIndex; ++i) {
            TextCharacter& character = layout.characters[i];
            // This can hide a character but not reveal one, so spaces stay invisible and are
            // skipped when looking for the last one shown.
            character.isVisible &= line.pageNumber == 0 && character.advanceEnd <= limit;
            if (character.isVisible) lastShown = i;
        }
        // With nothing left on show there is no character to carry the ellipsis, and the line gets
        // none.
        if (lastShown < 0) continue;
        const Vec2 end(layout.characters[lastShown].advanceEnd, line.baseline);
        line.extents.width = end.x - line.extents.x;
        if (marksCut)
            layout.glyphs.push_back({.characterIndex = lastShown, .font = &font, .id = dots.id, .origin = end});
    }
    // Glyphs go but characters stay, so indices from words, lines and links remain valid. The
    // ellipsis survives because it belongs to a character that is shown.
    std::erase_if(layout.glyphs,
                  [&](const PlacedGlyph& glyph) { return !layout.characters[glyph.characterIndex].isVisible; });
    layout.pageCount = 1;
}

}
