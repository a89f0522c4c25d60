/*
 * Turns a sprite into textured quads in its object's plane, and keeps the list of enabled masks.
 * Drawing first finds the two corners of the shown rectangle from size, pivot and flips, then
 * takes one of three paths: a grid of bands for sliced and tiled sprites, opaque and blended bands
 * for a whole texture with a silhouette, or one plain quad. The corners may come in either order
 * on each axis, so the helpers interpolate between them instead of assuming that the first is
 * lower. Only the silhouette bands are kept from one draw to the next.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(SpriteRenderer);
WENDRA_COMPONENT(SpriteMask);

namespace {

// Bounds the quads of a tiled sprite to 128 along each axis, however small its tiles are.
constexpr float MAX_TILES = 128;

// Allocated once and not destroyed, so a mask disabled during static destruction still finds a
// valid list.
auto& enabledMasks = *new std::vector<Ref<SpriteMask>>;

/// A stretch of one axis: where it lies in the drawn rectangle and in the sprite, both from 0 to 1.
struct Band {
    // In both fields x is the start of the stretch and y its end.
    Vec2 place;
    Vec2 source;
};

std::array<Vertex, 4> QuadBetween(Vec2 from, Vec2 to, Vec2 uvFrom, Vec2 uvTo) {
    return {{{{from.x, from.y, 0}, uvFrom},
             {{from.x, to.y, 0}, {uvFrom.x, uvTo.y}},
             {{to.x, to.y, 0}, uvTo},
             {{to.x, from.y, 0}, {uvTo.x, uvFrom.y}}}};
}

/// `borders` are fractions of the sprite, and `natural` is the sprite's length as a fraction of the drawn one.
std::vector<Band> SlicedBands(Vec2 borders, float natural) {
    // Borders keep their natural length until the two together exceed the drawn length, then
    // shrink in proportion. Borders of 0.25 each at a natural of 0.5 take 0.125 each; at a natural
    // of 4 they take 0.5 each and the middle band has no width.
    const Vec2 shown = borders * natural / std::max((borders.x + borders.y) * natural, 1.0f);
    return {{{0, shown.x}, {0, borders.x}},
            {{shown.x, 1 - shown.y}, {borders.x, 1 - borders.y}},
            {{1 - shown.y, 1}, {1 - borders.y, 1}}};
}

std::vector<Band> TiledBands(float natural) {
    // The lower limit also lets the loop end when `natural` is 0, as with a zero `detailScale`.
    const float tile = std::max(natural, 1 / MAX_TILES);
    std::vector<Band> bands;
    for (float start = 0; start < 1; start += tile) {
        const float end = std::min(start + tile, 1.0f);
        // The last tile is cut off, not squeezed: a tile of 0.4 gives bands to 0.4, 0.8 and 1, the
        // last showing only the first half of the sprite.
        bands.push_back({{start, end}, {0, (end - start) / tile}});
    }
    return bands;
}

std::vector<Band> Bands(const SpriteRenderer& renderer, int axis) {
    const Sprite& sprite = *renderer.sprite;
    // A negative size mirrors the corners, but lengths here must stay positive.
    const float natural = std::abs(sprite.Size()[axis] * renderer.detailScale / renderer.ShownSize()[axis]);
    if (renderer.drawMode == SpriteDrawMode::Tiled) return TiledBands(natural);
    // A border is stored as left, bottom, right, top, so an axis finds its far side two places
    // after its near one.
    return SlicedBands(Vec2(sprite.border[axis], sprite.border[axis + 2]) / sprite.rect.Size()[axis], natural);
}

std::vector<Vertex> BandQuads(const SpriteRenderer& renderer, Vec2 from, Vec2 to) {
    const Rect uv = renderer.sprite->UvRect();
    const std::vector<Band> columns = Bands(renderer, 0);
    std::vector<Vertex> corners;
    for (const Band& row : Bands(renderer, 1)) {
        for (const Band& column : columns) {
            const auto quad = QuadBetween(glm::mix(from, to, Vec2(column.place.x, row.place.x)),
                                          glm::mix(from, to, Vec2(column.place.y, row.place.y)),
                                          uv.Min() + uv.Size() * Vec2(column.source.x, row.source.x),
                                          uv.Min() + uv.Size() * Vec2(column.source.y, row.source.y));
            corners.insert(corners.end(), quad.begin(), quad.end());
        }
    }
    return corners;
}

/// What a silhouette leaves of a sprite: quads that need blending, and quads over opaque texels alone.
/// Each band between two cuts is three quads stacked: below the opaque rows, on them, above them. Every band has the
/// same corners on a cut as its neighbour, so no pixel falls between bands however the sprite is turned. The middle
/// quad goes without blending where the opaque rows of its two cuts overlap, so that every texel between the lines
/// that join them is opaque.
void AddSilhouetteQuads(std::span<const SilhouetteCut> cuts, Vec2 from, Vec2 to, std::vector<Vertex>& blended,
                        std::vector<Vertex>& opaque) {
    const auto add = [&](std::vector<Vertex>& into, size_t left, Vec2 leftV, Vec2 rightV) {
        // A quad with no height on both cuts is dropped; with height on one cut alone it stays, as
        // a triangle.
        if (leftV.x == leftV.y && rightV.x == rightV.y) return;
        const auto corner = [&](size_t cut, float v) {
            // Cuts are evenly spaced over the whole texture: five of them lie at 0, 0.25, 0.5,
            // 0.75 and 1. The same number serves as place and texture coordinate, so this suits
            // only sprites that cover their texture.
            const Vec2 uv(static_cast<float>(cut) / static_cast<float>(cuts.size() - 1), v);
            into.push_back({Vec3(glm::mix(from, to, uv), 0), uv});
        };
        corner(left, leftV.x);
        corner(left, leftV.y);
        corner(left + 1, rightV.y);
        corner(left + 1, rightV.x);
    };
    for (size_t left = 0; left + 1 < cuts.size(); left++) {
        const SilhouetteCut& a = cuts[left];
        const SilhouetteCut& b = cuts[left + 1];
        // Opaque rows of 0.2 to 0.6 beside 0.5 to 0.9 overlap and count as solid; 0.2 to 0.4
        // beside 0.5 to 0.9 do not, and their middle quad is blended.
        const bool solid = a.opaque.x < a.opaque.y && b.opaque.x < b.opaque.y &&
                           std::max(a.opaque.x, b.opaque.x) <= std::min(a.opaque.y, b.opaque.y);
        add(blended, left, {a.shown.x, a.opaque.x}, {b.shown.x, b.opaque.x});
        add(solid ? opaque : blended, left, a.opaque, b.opaque);
        add(blended, left, {a.opaque.y, a.shown.y}, {b.opaque.y, b.shown.y});
    }
}

}

void SpriteRenderer::Describe(Description<SpriteRenderer>& d) {
    d.Base<Renderer>();
    d.Field("sprite", &SpriteRenderer::sprite);
    d.Field("flipX", &SpriteRenderer::flipX);
    d.Field("flipY", &SpriteRenderer::flipY);
    d.Field("drawMode", &SpriteRenderer::drawMode);
    d.Field("size", &SpriteRenderer::size);
    d.Field("detailScale", &SpriteRenderer::detailScale);
}

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite) return {};
    const auto [from, to] = Corners();
    // A flip or a negative size can put `from` beyond `to`, so the corners are sorted first.
    return Bounds::FromMinMax({glm::min(from, to), 0}, {glm::max(from, to), 0});
}

Vec2 SpriteRenderer::ShownSize() const {
    if (!sprite || (size.x != 0 && size.y != 0)) return size;
    const Vec2 natural = sprite->Size();
    // With a natural size of 4 by 1, a size of (2, 0) gives 2 by 0.5.
    if (size.x != 0) return natural * (size.x / natural.x);
    return size.y != 0 ? natural * (size.y / natural.y) : natural;
}

void SpriteRenderer::Draw(Painter& painter) {
    const Color tint = FlatColor();
    if (!sprite || !sprite->texture || tint.a <= 0) return;
    const Brush brush = FlatBrush(sprite->texture.get());
    const auto draw = [&](std::span<const Vertex> corners) {
        painter.DrawQuads(brush, transform->LocalToWorld(), corners, tint);
    };
    const auto [from, to] = Corners();
    const Rect uv = sprite->UvRect();
    if (drawMode != SpriteDrawMode::Simple) {
        draw(BandQuads(*this, from, to));
    } else if (uv == Rect{0, 0, 1, 1} && !sprite->texture->Silhouette().empty()) {
        const Bands& quads = BandsBetween(from, to);
        Brush opaque = brush;
        opaque.opaqueTexels = true;
        painter.DrawQuads(opaque, transform->LocalToWorld(), quads.opaque, tint);
        draw(quads.blended);
    } else {
        // Also taken by a part of an atlas, whose texture coordinates the silhouette's cuts would
        // not fit.
        draw(QuadBetween(from, to, uv.Min(), uv.Max()));
    }
}

const SpriteRenderer::Bands& SpriteRenderer::BandsBetween(Vec2 from, Vec2 to) {
    const std::shared_ptr<Texture>& texture = sprite->texture;
    const std::span<const SilhouetteCut> cuts = texture->Silhouette();
    // Tint and transform are not compared, since they are passed with each draw: moving or fading
    // a sprite keeps its bands. The weak pointer does not keep the texture alive, and once expired
    // it cannot match a new texture at the same address.
    if (bands.texture.lock() == texture && bands.revision == texture->Revision() && bands.cuts.data() == cuts.data() &&
        bands.cuts.size() == cuts.size() && bands.from == from && bands.to == to) {
        return bands;
    }
    // Assigning a whole new value also empties both vertex lists, which the next call appends to.
    bands = {.texture = texture, .revision = texture->Revision(), .cuts = cuts, .from = from, .to = to};
    AddSilhouetteQuads(cuts, from, to, bands.blended, bands.opaque);
    return bands;
}

// Needs a sprite; callers check for one first. Negating the size mirrors about the pivot, which
// stays at the origin: a 2 by 1 sprite with pivot (0.5, 0) spans (-1, 0) to (1, 1), and with
// `flipX` (1, 0) to (-1, 1).
std::pair<Vec2, Vec2> SpriteRenderer::Corners() const {
    const Vec2 shown = ShownSize() * Vec2(flipX ? -1 : 1, flipY ? -1 : 1);
    return {-sprite->pivot * shown, (1.0f - sprite->pivot) * shown};
}

void SpriteMask::Describe(Description<SpriteMask>& d) {
    d.Base<Component>();
    d.Field("sprite", &SpriteMask::sprite);
    d.Field("threshold", &SpriteMask::threshold);
}

// The span views the live list, so enabling or disabling a mask may invalidate it.
std::span<const Ref<SpriteMask>> SpriteMask::All() {
    return enabledMasks;
}

std::array<Vertex, 4> SpriteMask::Quad() const {
    const Bounds bounds = sprite->LocalBounds();
    return QuadBetween(bounds.Min(), bounds.Max(), sprite->UvRect().Min(), sprite->UvRect().Max());
}

void SpriteMask::OnEnable() {
    enabledMasks.push_back(this);
}

void SpriteMask::OnDisable() {
    std::erase(enabledMasks, this);
}

}
