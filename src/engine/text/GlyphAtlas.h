#pragma once

#include "engine/base/Math.h"

namespace WendraGame {

class Font;
class Texture;

/// The distance fields of the glyphs drawn so far, each made when it is first needed and good for every size.
namespace GlyphAtlas {

/// How far a field reaches beyond the ink, in ems.
inline constexpr float SPREAD = 0.125f;

struct Glyph {
    const Texture* page = nullptr;
    /// The box around the ink: in ems from the glyph's origin, and on the page.
    Rect ink;
    Rect inkUv;
};

/// Texture coordinates to the em.
float UvPerEm();
/// The result stays valid for the whole run.
const Glyph& Get(const Font& font, unsigned id);

}

}
