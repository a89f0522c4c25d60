/*
 * Builds the quads of a picture on the CPU and hands them to the painter. An Image takes one of
 * two paths: a sprite, fitted or cut into nine slices, or a rounded rectangle with shadow, face
 * and rim, whose quads are kept until one of their inputs changes. Either result can then be cut
 * down by ApplyFill, and PushMask goes the same ways so that the mask matches the picture. A
 * sprite gets its colour when painted, while the shape has its colours in its vertices. RawImage
 * draws a single textured quad.
 */
#include "engine/canvas/Image.h"

#include "engine/canvas/Quads.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

using Quads::RoundedEdge;

/// A shadow's opacity from the inner side of its blur to the outer.
constexpr float SHADOW_FALLOFF[] = {1, 0.84f, 0.5f, 0.16f, 0};

void Paint(const GraphicContext& context, Brush brush, const Material* material, std::span<const Vertex> quads,
           Color color, std::uint64_t revision = 0) {
    if (material) {
        // A material can raise the blend mode in the enum's order, but not put it below Alpha.
        brush.blend = std::max(material->blend, BlendMode::Alpha);
        brush.greyscale = material->greyscale;
        color *= material->ShownColor();
    }
    context.painter.DrawQuads(brush, context.toWorld, quads, context.tint * color, revision);
}

void AddSlices(std::vector<Vertex>& quads, const Rect& box, const Sprite& sprite, float scale) {
    const Vec2 low(sprite.border.x, sprite.border.y);
    const Vec2 high(sprite.border.z, sprite.border.w);
    // Borders that do not fit shrink together, so that corners keep their shape.
    for (const Axis axis : {HORIZONTAL, VERTICAL})
        if (low[axis] + high[axis] > 0) scale = std::min(scale, box.Size()[axis] / (low[axis] + high[axis]));
    const Rect uv = sprite.UvRect();
    const Vec2 uvPerPixel = uv.Size() / sprite.rect.Size();
    // Four cuts along each axis bound three columns and three rows. The box and the texture are
    // cut at the same borders, but only the box's cuts follow the scale.
    const Vec2 cuts[] = {box.Min(), box.Min() + low * scale, box.Max() - high * scale, box.Max()};
    const Vec2 uvCuts[] = {uv.Min(), uv.Min() + low * uvPerPixel, uv.Max() - high * uvPerPixel, uv.Max()};
    const auto cell = [](const Vec2* at, int x, int y) {
        return Rect::FromMinMax({at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y});
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            Quads::AddRect(quads, cell(cuts, x, y), cell(uvCuts, x, y));
}

Rect Scaled(const Rect& box, Vec2 factor) {
    const Vec2 half = box.Size() * factor / 2.0f;
    return Rect::FromMinMax(box.Center() - half, box.Center() + half);
}

/// `covered` is how far inside the shadow's edge an opaque face is sure to hide it.
void AddShadow(std::vector<Vertex>& quads, const RoundedEdge& edge, float blur, std::optional<float> covered,
               float pixel) {
    const int steps = Quads::CornerSteps((edge.radius + blur) / pixel / 2);
    const int bands = std::size(SHADOW_FALLOFF) - 1;
    const auto ring = [&](int i) {
        // The rings span one and a half times the blur, centred on the edge: a blur of 8 puts them
        // at -6, -3, 0, 3 and 6, with half opacity on the edge itself.
        return edge.Offset(blur * 1.5f * (float(i) / bands - 0.5f)).Faded(SHADOW_FALLOFF[i]);
    };
    // Under an opaque face only a strip inside the first ring is filled, which spares painting
    // what the face hides. Otherwise the middle would show through and has to be filled.
    if (covered)
        Quads::AddBand(quads, ring(0).Offset(-*covered), ring(0), steps);
    else
        Quads::AddInterior(quads, ring(0), steps);
    for (int i = 0; i < bands; ++i)
        Quads::AddBand(quads, ring(i), ring(i + 1), steps);
}

}

WENDRA_COMPONENT(Image);

void Image::Describe(Description<Image>& d) {
    d.Base<Graphic>();
    d.Field("sprite", &Image::sprite);
    d.Field("material", &Image::material);
    d.Field("fit", &Image::fit);
    d.Field("sliceScale", &Image::sliceScale);
    d.Field("fillAmount", &Image::fillAmount);
    d.Field("fill", &Image::fill);
    d.Field("fillReversed", &Image::fillReversed);
    d.Field("radius", &Image::radius);
    d.Field("shade", &Image::shade);
    d.Field("outline", &Image::outline);
    d.Field("outlineColor", &Image::outlineColor);
    d.Field("shadow", &Image::shadow);
    d.Field("shadowOffset", &Image::shadowOffset);
    d.Field("shadowColor", &Image::shadowColor);
}

void Image::SetNativeSize() {
    if (const Sprite* shown = ShownSprite()) rectTransform->SetSize(shown->rect.Size());
}

LayoutSize Image::Measure(Axis axis) {
    const Sprite* shown = ShownSprite();
    if (!shown || shown->HasBorder()) return {};
    const Vec2 pixels = shown->rect.Size();
    const float across = rectTransform->OwnSize()[1 - axis];
    // Keeps the proportions for the size on the other axis: a 200 by 100 sprite that is 50 high
    // prefers a width of 100. While the other size is still 0, the sprite's own pixels are used.
    return {.preferred = across > 0 ? across * pixels[axis] / pixels[1 - axis] : pixels[axis]};
}

void Image::Draw(const GraphicContext& context) {
    const Sprite* shown = ShownSprite();
    if (fillAmount <= 0 || rectTransform->Width() <= 0 || rectTransform->Height() <= 0) return;
    // A clear colour leaves nothing to draw, except that a shape with an outline still shows its
    // rim.
    if (color.a <= 0 && (shown || outline <= 0)) return;
    if (!shown && fillAmount >= 1) {
        // The whole shape goes out straight from the kept quads with their revision. A partly
        // filled one is cut on a copy below and passes no revision, so the kept quads stay whole.
        const std::vector<Vertex>& shape = Shape(context.pixel, context.tint.a);
        return Paint(context, {}, material.get(), shape, Color::WHITE, shapeRevision);
    }
    std::vector<Vertex> quads;
    if (shown)
        AddSprite(*shown, quads);
    else
        quads = Shape(context.pixel, context.tint.a);
    ApplyFill(quads);
    Paint(context, {.texture = shown ? shown->texture.get() : nullptr}, material.get(), quads,
          shown ? color : Color::WHITE);
}

const std::vector<Vertex>& Image::Shape(float pixel, float opacity) {
    const ShapeKey key{.box = rectTransform->LocalRect(),
                       .radius = radius,
                       .shade = shade,
                       .outline = outline,
                       .shadow = shadow,
                       .shadowOffset = shadowOffset,
                       .color = color,
                       .outlineColor = outlineColor,
                       .shadowColor = shadowColor,
                       .pixel = pixel,
                       .opacity = opacity};
    // An empty key differs from any other, so the first call builds. Whatever AddShape comes to
    // depend on must be in the key too, or old quads go on being drawn; the fill is left out
    // because it is applied afterwards.
    if (shapeKey != key) {
        shapeQuads.clear();
        AddShape(pixel, opacity, shapeQuads);
        shapeKey = key;
        shapeRevision = NewQuadsRevision();
    }
    return shapeQuads;
}

void Image::PushMask(const GraphicContext& context) {
    const Sprite* shown = ShownSprite();
    std::vector<Vertex> quads;
    if (shown) {
        AddSprite(*shown, quads);
    } else {
        // The mask ends in the middle of the rim: an outline of 4 moves it in by 2, so the rim
        // that PopMask draws covers the jagged edge on both sides.
        const RoundedEdge edge = RoundedEdge{rectTransform->LocalRect(), radius}.Offset(0).Offset(-outline / 2);
        Quads::AddInterior(quads, edge, Quads::CornerSteps(edge.radius / context.pixel));
    }
    ApplyFill(quads);
    context.painter.PushMask({.texture = shown ? shown->texture.get() : nullptr}, context.toWorld, quads);
}

/// A mask's edge is jagged; the rim, drawn once more, covers it.
void Image::PopMask(const GraphicContext& context) {
    // The mask has to end first, or it would cut off the outer half of the rim.
    Graphic::PopMask(context);
    if (ShownSprite() || outline <= 0) return;
    std::vector<Vertex> quads;
    Quads::AddRim(quads, RoundedEdge{rectTransform->LocalRect(), radius}.Offset(0).Colored(outlineColor), outline,
                  context.pixel);
    ApplyFill(quads);
    // The context given to a mask lacks the graphic's own tint, which DrawGraphic multiplies into
    // its own copy, so it is added here.
    context.painter.DrawQuads({}, context.toWorld, quads, context.tint * Tint());
}

void Image::AddSprite(const Sprite& shown, std::vector<Vertex>& quads) const {
    Rect box = rectTransform->LocalRect();
    if (shown.HasBorder()) {
        AddSlices(quads, box, shown, sliceScale);
        return;
    }
    Rect uv = shown.UvRect();
    const Vec2 stretch = box.Size() / shown.rect.Size();
    // For a 100 by 50 sprite in a 200 by 200 box the stretch is 2 and 4. Contain shrinks the box
    // to 200 by 100; Cover keeps the box and shows the middle half of the sprite's width. Stretch
    // changes neither.
    if (fit == ImageFit::Contain) box = Scaled(box, std::min(stretch.x, stretch.y) / stretch);
    if (fit == ImageFit::Cover) uv = Scaled(uv, stretch / std::max(stretch.x, stretch.y));
    Quads::AddRect(quads, box, uv);
}

void Image::AddShape(float pixel, float opacity, std::vector<Vertex>& quads) const {
    // The multiplication darkens the alpha as well, so that is put back.
    const Color bottom = (color * (1 - shade)).WithAlpha(color.a);
    const RoundedEdge edge = RoundedEdge{rectTransform->LocalRect(), radius, bottom, color}.Offset(0);
    if (shadow > 0) {
        const Vec2 fall = shadowOffset - Vec2(0, shadow / 3);
        // It shows through a translucent face, and would muddy it unless it faded faster.
        const float cover = color.a * opacity;
        // A face of alpha 0.5 at full opacity leaves the shadow 0.5 * 0.5 * 0.5, an eighth of its
        // strength.
        RoundedEdge cast = edge.Colored(shadowColor).Faded(color.a * cover * cover);
        cast.box.x += fall.x;
        cast.box.y += fall.y;
        // Only a fully opaque face hides the shadow's middle, and the shadow can come out from
        // under it by no more than the distance it has moved.
        AddShadow(quads, cast, shadow, cover >= 1 ? std::optional(glm::length(fall)) : std::nullopt, pixel);
    }

    const int steps = Quads::CornerSteps(edge.radius / pixel);
    // Only a curve needs a smooth edge; plain rectangles that touch must leave no seam.
    const bool smooth = radius > 0 || outline > 0;
    // The face ends half a pixel inside the edge and the band below fades out to half a pixel
    // outside, which gives a soft step one pixel wide centred on the true edge.
    const RoundedEdge face = smooth ? edge.Offset(-pixel / 2) : edge;
    if (color.a > 0) Quads::AddInterior(quads, face, steps);
    if (outline > 0) {
        // The rim fades along with the face, but a fully clear face leaves it at full strength, so
        // that an outline can stand alone.
        const float rimOpacity = color.a > 0 ? color.a : 1;
        Quads::AddRim(quads, edge.Colored(outlineColor).Faded(rimOpacity), outline, pixel);
    } else if (smooth) {
        Quads::AddBand(quads, face, edge.Offset(pixel / 2).Faded(0), steps);
    }
}

void Image::ApplyFill(std::vector<Vertex>& quads) const {
    if (fillAmount >= 1) return;
    const Rect box = rectTransform->LocalRect();
    const float sign = fillReversed ? -1.0f : 1.0f;
    if (fill != ImageFill::Radial) {
        const Vec2 growth = sign * (fill == ImageFill::Horizontal ? Vec2(1, 0) : Vec2(0, 1));
        // Cut keeps the side its direction points to. At 0.25 to the right, the line is a quarter
        // of the way across and what lies left of it stays; reversed, the right quarter stays.
        quads = Quads::Cut(quads, box.Center() + growth * box.Size() * (fillAmount - 0.5f), -growth);
        return;
    }
    // The half that the hand is in is cut along the hand; past the middle, the first half is whole.
    const float angle = fillAmount * 2 * Math::PI;
    // Points from the hand back over what it has swept. At 0.25 clockwise the hand points right
    // and this points up, leaving the top right quarter; at 0.75 it points down, and the lower
    // left quarter joins the whole right half.
    const Vec2 behindHand(-sign * std::cos(angle), std::sin(angle));
    const Vec2 firstHalf(sign, 0);
    const bool pastMiddle = fillAmount > 0.5f;
    // Taken from the full quads, so it has to be made before `quads` is overwritten below.
    const std::vector<Vertex> wedge =
        Quads::Cut(Quads::Cut(quads, box.Center(), pastMiddle ? -firstHalf : firstHalf), box.Center(), behindHand);
    quads = pastMiddle ? Quads::Cut(quads, box.Center(), firstHalf) : std::vector<Vertex>();
    quads.insert(quads.end(), wedge.begin(), wedge.end());
}

WENDRA_COMPONENT(RawImage);

void RawImage::Describe(Description<RawImage>& d) {
    d.Base<Graphic>();
    d.Field("texture", &RawImage::texture);
    d.Field("material", &RawImage::material);
    d.Field("uvRect", &RawImage::uvRect);
}

void RawImage::Draw(const GraphicContext& context) {
    if (!texture || !(shownPart.width > 0 && shownPart.height > 0)) return;
    const auto partOf = [&](const Rect& whole) {
        // The same share is taken of the rectangle and of `uvRect`, so the picture does not shift:
        // a part from 0.5 with width 0.5 draws the right half of the texture on the right half of
        // the rectangle.
        return Rect{whole.x + shownPart.x * whole.width, whole.y + shownPart.y * whole.height,
                    shownPart.width * whole.width, shownPart.height * whole.height};
    };
    std::vector<Vertex> quad;
    Quads::AddRect(quad, partOf(rectTransform->LocalRect()), partOf(uvRect));
    Paint(context, {.texture = texture.get(), .repeat = uvRect != Rect{0, 0, 1, 1}}, material.get(), quad, color);
}

}
