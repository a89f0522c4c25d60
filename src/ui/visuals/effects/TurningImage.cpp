#include "ui/visuals/effects/TurningImage.h"

#include "engine/Engine.h"
#include "engine/canvas/Quads.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"

#include <cmath>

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
    std::vector<Vertex> quad;
    Quads::AddRect(quad, box, uv);
    // Each corner shows the point of the picture that the turn brings there: its own place, turned back.
    const float radians = glm::radians(shownDegrees);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vec2 uvPerUnit = uv.Size() / box.Size();
    for (Vertex& corner : quad) {
        const Vec2 offset = (corner.uv - uv.Center()) / uvPerUnit;
        corner.uv =
            uv.Center() + Vec2(cosine * offset.x + sine * offset.y, cosine * offset.y - sine * offset.x) * uvPerUnit;
    }
    context.painter.DrawQuads({.texture = sprite->texture.get()}, context.toWorld, quad, context.tint * color);
}

}
