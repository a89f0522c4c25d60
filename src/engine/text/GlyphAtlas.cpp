/*
 * Packs the distance fields of glyphs onto square texture pages and remembers where each lies. On
 * a glyph's first request its outline is moved to positive pixel coordinates, space is reserved
 * and the field is written there; later requests are answered from a map whose entries stay in
 * place.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/render/Texture.h"
#include "engine/text/DistanceField.h"

namespace WendraGame::GlyphAtlas {
namespace {

constexpr int PAGE_SIZE = 1024;
constexpr float PIXELS_PER_EM = 72;

/// Fills pages shelf by shelf.
class Shelves {
public:
    Texture& Page() { return *pages.back(); }

    // Starts a new shelf when the row is full and a new page when the height is. It must run
    // before Page, which has nothing to return until the first reservation and changes when a page
    // is added.
    glm::ivec2 Reserve(glm::ivec2 size) {
        if (next.x + size.x > PAGE_SIZE) next = {0, shelfTop};
        if (pages.empty() || next.y + size.y > PAGE_SIZE) {
            pages.push_back(Texture::CreateAlpha(PAGE_SIZE, PAGE_SIZE));
            next = {0, 0};
            shelfTop = 0;
        }
        const glm::ivec2 corner = next;
        next.x += size.x;
        shelfTop = std::max(shelfTop, corner.y + size.y);
        return corner;
    }

private:
    std::vector<std::shared_ptr<Texture>> pages;
    glm::ivec2 next{0, 0};
    int shelfTop = 0;
};

Glyph Add(const Font& font, unsigned id) {
    // Never destroyed: the pages would otherwise outlast the graphics context that holds them.
    static Shelves& shelves = *new Shelves;
    const Rect ink = font.InkBox(id);
    const Vec2 low = ink.Min() - SPREAD;
    // With 9 pixels of spread on each side, ink 0.5 ems wide takes 36 + 18 = 54 pixels.
    const glm::ivec2 size = glm::min(glm::ivec2(glm::ceil((ink.Size() + 2 * SPREAD) * PIXELS_PER_EM)), PAGE_SIZE);

    std::vector<Contour> contours = font.Outline(id);
    for (Contour& contour : contours)
        for (Vec2& point : contour)
            point = (point - low) * PIXELS_PER_EM;
    const glm::ivec2 corner = shelves.Reserve(size);
    shelves.Page().WriteAlpha(corner.x, corner.y, size.x, size.y,
                              MakeDistanceField(contours, size.x, size.y, SPREAD * PIXELS_PER_EM));

    // Steps over the spread, so that uv marks the corner of the ink.
    const Vec2 uv = Vec2(corner) / float(PAGE_SIZE) + SPREAD * UvPerEm();
    return {&shelves.Page(), ink, Rect::FromMinMax(uv, uv + ink.Size() * UvPerEm())};
}

}

float UvPerEm() {
    return PIXELS_PER_EM / PAGE_SIZE;
}

const Glyph& Get(const Font& font, unsigned id) {
    static std::map<std::pair<const Font*, unsigned>, Glyph> glyphs;
    const auto known = glyphs.find({&font, id});
    return known != glyphs.end() ? known->second : glyphs[{&font, id}] = Add(font, id);
}

}
