#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Palette.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/render/Painter.h"

#include <memory>

namespace WendraGame {

class Material;
struct Sprite;
class Texture;

/// How a picture takes a rectangle of another shape: whole inside it, cropped to cover it, or distorted.
WENDRA_ENUM(ImageFit, int, Contain, Cover, Stretch);
/// Which way `fillAmount` grows: to the right, upwards, or clockwise from the top.
WENDRA_ENUM(ImageFill, int, Horizontal, Vertical, Radial);

/// A sprite, sliced if it has a border; or, without one, a smooth rounded rectangle.
class Image : public Graphic, public LayoutContent {
public:
    std::shared_ptr<Sprite> sprite;
    /// Shown in place of `sprite` while it is set.
    std::shared_ptr<Sprite> overrideSprite;
    /// Optional; its colour, blend mode and `greyscale` apply.
    std::shared_ptr<Material> material;
    ImageFit fit = ImageFit::Contain;
    /// Canvas units for each pixel of a sliced sprite's border.
    float sliceScale = 1;

    /// How much of it shows, from 0 to 1.
    float fillAmount = 1;
    ImageFill fill = ImageFill::Horizontal;
    bool fillReversed = false;

    // The rounded rectangle.
    /// At most half the shorter side is used, so a large radius gives a pill or a disc.
    float radius = 0;
    /// How much darker the bottom is than the top, from 0 to 1.
    float shade = 0;
    /// The width of a rim inside the edge.
    float outline = 0;
    Color outlineColor = Palette::INK;
    /// The width of the shadow's blur. It falls downwards by a third of that, plus `shadowOffset`.
    float shadow = 0;
    Vec2 shadowOffset;
    Color shadowColor = Palette::INK.WithAlpha(0.25f);

    static void Describe(Description<Image>& d);

    /// Gives the rectangle the sprite's size in pixels.
    void SetNativeSize();

    void Draw(const GraphicContext& context) override;
    void PushMask(const GraphicContext& context) override;
    void PopMask(const GraphicContext& context) override;
    LayoutSize Measure(Axis axis) override;

private:
    const Sprite* ShownSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    void AddSprite(const Sprite& shown, std::vector<Vertex>& quads) const;
    void AddShape(float pixel, float opacity, std::vector<Vertex>& quads) const;
    /// The shape's quads, made anew only when something that shapes them changed: a frame is painted more than once.
    const std::vector<Vertex>& Shape(float pixel, float opacity);
    void ApplyFill(std::vector<Vertex>& quads) const;

    struct ShapeKey {
        Rect box;
        float radius = 0;
        float shade = 0;
        float outline = 0;
        float shadow = 0;
        Vec2 shadowOffset{0};
        Color color;
        Color outlineColor;
        Color shadowColor;
        float pixel = 0;
        float opacity = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    std::optional<ShapeKey> shapeKey;
    std::vector<Vertex> shapeQuads;
    /// Of shapeQuads, for those who look at what is drawn (see NewQuadsRevision).
    std::uint64_t shapeRevision = 0;
};

/// A texture, such as a render texture, stretched over the rectangle.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    /// The part that shows; the texture repeats beyond 0 to 1.
    Rect uvRect{0, 0, 1, 1};
    /// As an Image's.
    std::shared_ptr<Material> material;
    /// The part of the rectangle drawn, in shares of its width and height from its bottom left corner, showing the same
    /// part of `uvRect`: a texture that is clear beyond a part of it, as a figure filmed against nothing, is drawn over
    /// that part alone, for the same picture.
    Rect shownPart{0, 0, 1, 1};

    static void Describe(Description<RawImage>& d);

    void Draw(const GraphicContext& context) override;
};

}
