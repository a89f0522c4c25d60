#include "ui/visuals/effects/TurningImage.h"

#include "engine/Engine.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"

#include <cmath>
#include <numbers>

namespace WendraGame {

WENDRA_COMPONENT(TurningImage);

void TurningImage::Describe(Description<TurningImage>& d) {
    d.Base<Graphic>();
    d.Field("sprite", &TurningImage::sprite);
    d.Field("degreesPerSecond", &TurningImage::degreesPerSecond);
    d.Field("spokes", &TurningImage::spokes);
    d.Field("spokeDegrees", &TurningImage::spokeDegrees);
}

void TurningImage::OnEnable() {
    // While hidden it stands still, and it goes on from where it was.
    shownAt = Engine::PresentationTime();
    shownBeat = PictureProbe::BeatAt(shownAt);
    Engine::framePreparing.Add(this, &TurningImage::Turn);
}

void TurningImage::OnDisable() {
    Engine::framePreparing.RemoveAll(this);
}

void TurningImage::Turn() {
    const double now = Engine::PresentationTime();
    const std::int64_t beat = PictureProbe::BeatAt(now);
    if (beat == shownBeat) return;
    shownDegrees = static_cast<float>(std::fmod(shownDegrees + degreesPerSecond * (now - shownAt), 360.0));
    shownBeat = beat;
    shownAt = now;
}

bool TurningImage::FindShape(Vec2 half, float texelsPerUnit, float pixelsPerUnit, std::vector<Vec2>& points,
                             std::vector<std::uint32_t>& triangles) const {
    points.assign(1, Vec2(0));
    triangles.clear();
    // Shown smaller than that, the picture is read from its smaller levels, which blur its spokes' edges further.
    const bool fullSize = pixelsPerUnit > 0 && texelsPerUnit / pixelsPerUnit <= 2;
    const float spokeHalf = glm::radians(spokeDegrees) / 2;
    const float sectorHalf = std::numbers::pi_v<float> / static_cast<float>(std::max(spokes, 1));
    const float margin = SPOKE_MARGIN_TEXELS / texelsPerUnit;
    const float radius = std::min(half.x, half.y);
    // Widened by the margin, a spoke's edges cross the edges of its sector of the round at this distance from the
    // middle.
    const float crossing = margin / std::sin(sectorHalf - spokeHalf);
    if (spokes < 2 || half.x != half.y || !fullSize || !(spokeHalf > 0) || !(spokeHalf < sectorHalf) ||
        !(crossing < radius / 2)) {
        // Its sides touch the rectangle's, so it reaches no further.
        const float reach = 1 / std::cos(std::numbers::pi_v<float> / SIDES);
        for (int corner = 0; corner < SIDES; corner++) {
            const float angle = std::numbers::pi_v<float> * (2.0f * static_cast<float>(corner) + 1) / SIDES;
            points.push_back(glm::clamp(Vec2(std::cos(angle), std::sin(angle)) * reach, -1.0f, 1.0f) * half);
        }
        for (std::uint32_t side = 0; side < SIDES; side++)
            triangles.insert(triangles.end(), {0, side + 1, (side + 1) % SIDES + 1});
        return false;
    }
    const auto at = [](float angle, float distance) { return Vec2(std::cos(angle), std::sin(angle)) * distance; };
    // Each spoke fills its own sector of the round and no more, so no pixel is blended twice: where the sectors meet,
    // by the middle, the widened spokes meet too. A spoke's outer end is two sides that touch the round from outside,
    // as the many-sided shape's do: beyond the round the picture is clear.
    const float beyond = radius / std::cos((spokeHalf + margin / radius) / 2);
    const auto count = static_cast<std::uint32_t>(spokes);
    for (std::uint32_t sector = 0; sector < count; sector++)
        points.push_back(at(sectorHalf * (2.0f * static_cast<float>(sector) - 1), crossing));
    for (std::uint32_t spoke = 0; spoke < count; spoke++) {
        const float axis = 2 * sectorHalf * static_cast<float>(spoke);
        const auto edge = [&](float side) {
            const Vec2 way = at(axis + side * spokeHalf, 1);
            return way * beyond + Vec2(-way.y, way.x) * (side * margin);
        };
        const auto first = static_cast<std::uint32_t>(points.size());
        points.insert(points.end(), {edge(-1), at(axis, beyond), edge(1)});
        const std::uint32_t before = 1 + spoke, after = 1 + (spoke + 1) % count;
        triangles.insert(triangles.end(),
                         {0, before, first, 0, first, first + 1, 0, first + 1, first + 2, 0, first + 2, after});
    }
    // The rectangle's corners, which no triangle takes: whoever follows what is drawn, rather than drawing it, sees
    // the draw keep to the rectangle, and the picture turn within it as it does.
    for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
        points.push_back(corner * half);
    return true;
}

void TurningImage::Draw(const GraphicContext& context) {
    const Rect box = rectTransform->LocalRect();
    if (!sprite || color.a <= 0 || box.width <= 0 || box.height <= 0) return;
    const Rect uv = sprite->UvRect();
    const Vec2 half = box.Size() * 0.5f;
    const Vec2 uvPerUnit = uv.Size() / box.Size();
    // The picture is clear beyond the round within the rectangle, so only a shape around that round is drawn, or
    // around the spokes within it: a software rasteriser would read and blend each pixel of the rest for nothing.
    std::vector<Vec2> points;
    std::vector<std::uint32_t> triangles;
    // In a camera's view its units are not pixels: the round is drawn whole there.
    const float pixelsPerUnit = context.painter.CurrentCamera() ? 0 : glm::length(Vec3(context.toWorld[0]));
    const bool turnsWithIt = FindShape(half, sprite->rect.width / box.width, pixelsPerUnit, points, triangles);
    // Each point shows the point of the picture that the turn brings there: its own place, turned back. The spokes
    // are turned with the picture, within the rectangle.
    const float radians = glm::radians(shownDegrees);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    std::vector<Vertex> shape;
    shape.reserve(points.size());
    for (size_t i = 0; i < points.size(); i++) {
        const Vec2 point = points[i];
        // The spokes, not the rectangle's corners after them.
        const bool spoke = turnsWithIt && i + 4 < points.size();
        const Vec2 offset =
            spoke ? glm::clamp(Vec2(cosine * point.x - sine * point.y, sine * point.x + cosine * point.y), -half, half)
                  : point;
        const Vec2 turned(cosine * offset.x + sine * offset.y, cosine * offset.y - sine * offset.x);
        shape.push_back({Vec3(box.Center() + offset, 0), uv.Center() + turned * uvPerUnit, Color32::From(Color{})});
    }
    context.painter.DrawTriangles({.texture = sprite->texture.get()}, context.toWorld, shape, triangles,
                                  context.tint * color);
}

}
