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

void TurningImage::Draw(const GraphicContext& context) {
    const Rect box = rectTransform->LocalRect();
    if (!sprite || color.a <= 0 || box.width <= 0 || box.height <= 0) return;
    const Rect uv = sprite->UvRect();
    // The picture is clear beyond the round within the rectangle, so only a many-sided shape around that round is
    // drawn: a fifth fewer pixels than the rectangle, each of which a software rasteriser would read and blend for
    // nothing. Its sides touch the rectangle's, so it reaches no further.
    const float reach = 1 / std::cos(std::numbers::pi_v<float> / SIDES);
    // Each corner shows the point of the picture that the turn brings there: its own place, turned back.
    const float radians = glm::radians(shownDegrees);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vec2 half = box.Size() * 0.5f;
    const Vec2 uvPerUnit = uv.Size() / box.Size();
    std::vector<Vertex> shape;
    shape.reserve(SIDES + 1);
    shape.push_back({Vec3(box.Center(), 0), uv.Center(), Color32::From(Color{})});
    for (int corner = 0; corner < SIDES; corner++) {
        const float angle = std::numbers::pi_v<float> * (2.0f * static_cast<float>(corner) + 1) / SIDES;
        const Vec2 offset = glm::clamp(Vec2(std::cos(angle), std::sin(angle)) * reach, -1.0f, 1.0f) * half;
        const Vec2 turned(cosine * offset.x + sine * offset.y, cosine * offset.y - sine * offset.x);
        shape.push_back({Vec3(box.Center() + offset, 0), uv.Center() + turned * uvPerUnit, Color32::From(Color{})});
    }
    std::vector<std::uint32_t> triangles;
    triangles.reserve(3 * SIDES);
    for (std::uint32_t side = 0; side < SIDES; side++) {
        triangles.insert(triangles.end(), {0, side + 1, (side + 1) % SIDES + 1});
    }
    context.painter.DrawTriangles({.texture = sprite->texture.get()}, context.toWorld, shape, triangles,
                                  context.tint * color);
}

}
