#pragma once

#include "engine/base/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// A glyph chosen for a run of text. Lengths are in ems.
struct ShapedGlyph {
    unsigned id = 0;
    /// The UTF-16 unit of the run that the glyph stands for.
    int unit = 0;
    float advance = 0;
    Vec2 offset;
};

/// A closed polygon; the last point joins the first.
using Contour = std::vector<Vec2>;

/// One face of a type family. Fonts are loaded on first use and live for the whole run.
class Font {
public:
    /// The font resource of that name, looked for as given and under "fonts/"; null when there is none.
    static const Font* Find(std::string_view name);
    static const Font& Default();

    ~Font();

    const std::string& Name() const { return name; }
    /// The family's bold or italic face, or this one where the family has none.
    const Font& Styled(bool bold, bool italic) const;
    /// This font if it has the character, else the fallback font if that has.
    const Font& FontFor(char32_t character) const;
    bool HasCharacter(char32_t character) const;
    /// Every character of the basic plane that a label in this font can show, fallback included, in ascending order.
    std::u16string Characters() const;

    /// Kerns and places accents, but forms no ligatures: a beginning reader must see every letter by itself.
    std::vector<ShapedGlyph> Shape(std::u16string_view run) const;
    /// The box around a glyph's ink, in ems from its origin on the baseline.
    Rect InkBox(unsigned glyph) const;
    /// A glyph's outline in ems, its curves cut into short lines.
    std::vector<Contour> Outline(unsigned glyph) const;

private:
    struct Face;

    Font(std::string name, std::unique_ptr<Face> face);

    std::string name;
    std::unique_ptr<Face> face;
};

}
