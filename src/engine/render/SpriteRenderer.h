#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace WendraGame {

/// How a sprite fills a size other than its own: stretched, stretched between its borders, or repeated.
WENDRA_ENUM(SpriteDrawMode, int, Simple, Sliced, Tiled);

/// Draws a sprite in its object's xy plane, with the pivot at the origin.
class SpriteRenderer final : public Renderer {
public:
    static void Describe(Description<SpriteRenderer>& d);

    Bounds LocalBounds() const override;
    /// `size` with its zeros filled in.
    Vec2 ShownSize() const;

    std::shared_ptr<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// In local units. A zero follows from the other number and the sprite's shape; two give the sprite's own size.
    Vec2 size{0, 0};
    /// Scales the borders of a sliced sprite and the tiles of a tiled one.
    float detailScale = 1;

protected:
    void Draw(Painter& painter) override;

private:
    /// A large picture's bands, drawn without blending where it is opaque and blended elsewhere, for the rectangle
    /// between two corners.
    struct Bands {
        std::weak_ptr<const Texture> texture;
        std::uint64_t revision = 0;
        std::span<const SilhouetteCut> cuts;
        Vec2 from{0};
        Vec2 to{0};
        std::vector<Vertex> blended;
        std::vector<Vertex> opaque;
    };

    /// The corners of the sprite's rectangle, which a flip exchanges.
    std::pair<Vec2, Vec2> Corners() const;
    /// The bands for these corners, worked out anew only when they or the picture changed: a layer that is looked at
    /// and traced on every frame costs its bands once.
    const Bands& BandsBetween(Vec2 from, Vec2 to);

    Bands bands;
};

/// The shape inside or outside which renderers with a `maskInteraction` show: where its sprite is at least
/// `threshold` opaque. It draws nothing itself. Raising the threshold over a sprite whose alpha runs from one side to
/// the other wipes what it masks away in that direction.
class SpriteMask final : public Component {
public:
    static void Describe(Description<SpriteMask>& d);

    /// The enabled masks.
    static std::span<const Ref<SpriteMask>> All();

    /// The quad of its sprite, which must be set, in the object's space.
    std::array<Vertex, 4> Quad() const;

    std::shared_ptr<Sprite> sprite;
    /// 0 lets the whole quad through, even where the sprite is clear.
    float threshold = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}
