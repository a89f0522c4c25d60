#pragma once

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace WendraGame {

/// Measures a text and sets it in lines. Parsing and shaping are done once, on construction, and serve every size.
class Typesetter {
public:
    /// How far a line reaches above and below its baseline, in ems. The same for all fonts, and chosen so that
    /// capitals sit in the middle of the line with room for their accents.
    static constexpr float ASCENT = 0.98f;
    static constexpr float DESCENT = 0.27f;
    /// An inline picture fills a square this many ems wide, centred on the line.
    static constexpr float PICTURE_SIZE = 1.15f;

    Typesetter(std::string_view text, const TextFormat& format);

    /// The room the text takes at that font size, when it may be `width` wide.
    Vec2 Measure(float fontSize, float width) const;
    TextLayout Set(const Rect& area) const;

private:
    /// The glyphs and the width of one character, in ems.
    struct Shape {
        const Font* font = nullptr;
        int firstGlyph = 0;
        int glyphCount = 0;
        float advance = 0;
    };

    /// A line before it has a place.
    struct Row {
        int first = 0;
        int last = 0;
        float width = 0;
        float ascent = 0;
        float descent = 0;
        /// How far its baseline lies below that of the row before.
        float drop = 0;
        bool breaksWord = false;
    };

    void ChooseFonts();
    void ShapeRun(int first, int end);

    float SizeOf(int index, float fontSize) const;
    float StepOf(int index, float fontSize) const;
    Row NextRow(int first, float fontSize, float width) const;
    std::vector<Row> BreakRows(float fontSize, float width) const;
    static Vec2 SizeOf(std::span<const Row> rows);
    bool Fits(float fontSize, Vec2 room) const;
    float FittingSize(Vec2 room) const;

    void PlacePage(std::span<const Row> rows, const Rect& area, int page, TextLayout& layout) const;
    void PlaceRow(const Row& row, Vec2 pen, int page, TextLayout& layout) const;
    void PlaceGlyphs(int index, TextLayout& layout) const;
    void Truncate(const Rect& area, TextLayout& layout) const;

    TextFormat format;
    RichText text;
    std::vector<Shape> shapes;
    std::vector<ShapedGlyph> glyphs;
};

}
