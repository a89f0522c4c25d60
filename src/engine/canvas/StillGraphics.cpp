#include "engine/canvas/StillGraphics.h"

#include "engine/canvas/Canvas.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstring>

namespace WendraGame {
namespace {

/// Those that wait for their painter to paint, or are being painted.
std::vector<StillGraphics*> painting;

/// The picture is looked at in squares of this many pixels a side, each opaque, clear or neither as a whole.
constexpr int TILE = 16;

/// Whether every pixel of the tile has that alpha.
bool AllOfAlpha(const Picture& picture, glm::ivec2 low, glm::ivec2 high, std::uint8_t alpha) {
    for (int y = low.y; y < high.y; y++) {
        const Color32* row = &picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width)];
        for (int x = low.x; x < high.x; x++)
            if (row[x].a != alpha) return false;
    }
    return true;
}

/// Adds a run of a row of tiles, joined to the one below it where that is as wide.
void AddRun(std::vector<Rect>& runs, const Rect& run) {
    for (Rect& below : runs) {
        if (below.x == run.x && below.width == run.width && below.Max().y == run.y) {
            below.height += run.height;
            return;
        }
    }
    runs.push_back(run);
}

/// Sums all that is painted into it, without drawing, and notes which pixels it may cover.
class LookPainter final : public Painter {
public:
    explicit LookPainter(const Camera& camera)
        : camera(camera), view(camera.PixelRect()), worldToClip(camera.ProjectionMatrix() * camera.ViewMatrix()) {
        Mix(worldToClip);
        Mix(view.Size());
    }

    const Camera* CurrentCamera() const override { return &camera; }
    Vec2 Size() const override { return view.Size(); }

    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, Color tint) override {
        MixTag(1);
        Mix(brush);
        Mix(toWorld);
        MixBytes(vertices.data(), vertices.size_bytes());
        MixBytes(indices.data(), indices.size_bytes());
        Mix(tint);
        Cover(toWorld, vertices);
    }

    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                   std::uint64_t revision) override {
        MixTag(2);
        Mix(brush);
        Mix(toWorld);
        // A kept list is the same while its revision is.
        if (revision != 0)
            Mix(revision);
        else
            MixBytes(corners.data(), corners.size_bytes());
        Mix(tint);
        Cover(toWorld, corners);
    }

    /// A mesh's look is more than its drawing says: a canvas that holds one is never shown from a picture.
    void DrawMesh(const MeshDrawing&) override { fits = false; }

    void PushClip(const Rect& rect, const Mat4& toWorld) override {
        MixTag(3);
        Mix(rect.Min());
        Mix(rect.Size());
        Mix(toWorld);
    }
    void PopClip() override { MixTag(4); }

    void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) override {
        MixTag(5);
        Mix(brush);
        Mix(toWorld);
        MixBytes(corners.data(), corners.size_bytes());
    }
    void PopMask() override { MixTag(6); }

    std::uint64_t sum = 0xCBF29CE484222325u;
    Vec2 low{Math::INFINITE}, high{-Math::INFINITE};
    bool fits = true;
    bool holdsText = false;

private:
    void MixWord(std::uint64_t word) {
        sum = (sum ^ word) * 0x100000001B3u;
        sum ^= sum >> 29;
    }

    void MixBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t at = 0;
        for (; at + 8 <= size; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            MixWord(word);
        }
        std::uint64_t rest = 0;
        std::memcpy(&rest, bytes + at, size - at);
        MixWord(rest ^ size);
    }

    void MixTag(int tag) { MixWord(static_cast<std::uint64_t>(tag)); }
    void Mix(std::uint64_t value) { MixWord(value); }
    void Mix(float value) { MixBytes(&value, sizeof value); }
    void Mix(Vec2 value) { MixBytes(&value, sizeof value); }
    void Mix(const Mat4& matrix) { MixBytes(&matrix, sizeof matrix); }
    void Mix(const Color& color) { MixBytes(&color, sizeof color); }

    void Mix(const Brush& brush) {
        Mix(reinterpret_cast<std::uintptr_t>(brush.texture));
        if (brush.texture) Mix(brush.texture->Revision());
        Mix(static_cast<std::uint64_t>(brush.blend) | brush.repeat << 8 | brush.depthTest << 9 | brush.greyscale << 10 |
            brush.opaqueTexels << 11 | brush.distanceField << 12);
        for (const float number : {brush.cutoff, brush.edge, brush.outlineWidth, brush.softness})
            Mix(number);
        Mix(brush.outlineColor);
        holdsText |= brush.distanceField;
    }

    void Cover(const Mat4& toWorld, std::span<const Vertex> points) {
        const Mat4 toClip = worldToClip * toWorld;
        for (const Vertex& vertex : points) {
            const Vec4 projected = toClip * Vec4(vertex.position, 1);
            if (!(projected.w > 0)) {
                fits = false;
                continue;
            }
            const Vec2 pixel = view.Min() + (Vec2(projected) / projected.w * 0.5f + 0.5f) * view.Size();
            low = glm::min(low, pixel);
            high = glm::max(high, pixel);
        }
    }

    const Camera& camera;
    const Rect view;
    const Mat4 worldToClip;
};

bool IsWithin(const SceneObject* object, const SceneObject& root) {
    for (; object; object = object->Parent().Get())
        if (object == &root) return true;
    return false;
}

}

WENDRA_COMPONENT(StillGraphics);

void StillGraphics::Describe(Description<StillGraphics>& d) {
    d.Field("painter", &StillGraphics::painter);
    d.Field("settleTime", &StillGraphics::settleTime);
}

StillGraphics* StillGraphics::PaintingWith(const Camera* camera) {
    for (StillGraphics* still : painting)
        if (camera && still->painter.Get() == camera) return still;
    return nullptr;
}

Ref<Canvas> StillGraphics::OwnCanvas() const {
    Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    while (canvas && !canvas->SortsItself()) {
        const Ref<SceneObject> above = canvas->sceneObject->Parent();
        canvas = above ? above->GetComponentInParent<Canvas>() : nullptr;
    }
    return canvas;
}

void StillGraphics::OnDisable() {
    Forget();
}

void StillGraphics::Forget() {
    if (pending) EndPainting();
    target.reset();
    painted.reset();
    tiles.reset();
    lastSum.reset();
    seenBy = nullptr;
    showing = false;
}

void StillGraphics::OnLateUpdate() {
    if (!painter || pending || showing || !lastSum || !seenBy) return;
    if (Time::realTime - stillSince < settleTime) return;
    PreparePainting(*seenBy);
}

void StillGraphics::Draw(Painter& into, const std::function<void(Painter&)>& drawLive) {
    const Camera* camera = into.CurrentCamera();
    if (pending && camera == painter.Get()) {
        const Look look = LookOf(*camera, drawLive);
        painted = look.sum ? std::optional(look) : std::nullopt;
        tiles.reset();
        paintings++;
        return drawLive(into);
    }
    if (!camera || !CanStandIn(*camera)) {
        if (showing || painted) Forget();
        return drawLive(into);
    }
    seenBy = const_cast<Camera*>(camera);
    const Look look = LookOf(*camera, drawLive);
    if (!look.sum) {
        lastSum.reset();
        showing = false;
        return drawLive(into);
    }
    if (look.sum != lastSum) {
        lastSum = look.sum;
        stillSince = Time::realTime;
    }
    showing = target && painted && painted->sum == look.sum;
    if (showing) return DrawPicture(into, *camera);
    drawLive(into);
}

bool StillGraphics::CanStandIn(const Camera& camera) const {
    const Ref<Canvas> canvas = OwnCanvas();
    if (!painter || !canvas || canvas->RootCanvas().mode != CanvasMode::Camera || camera.targetTexture ||
        Quality::Current().smoothing == Smoothing::Multisample) {
        return false;
    }
    const Rect view = camera.PixelRect();
    if (view.width < 1 || view.height < 1) return false;
    return !EventSystem::IsKeyboardInUse() || !IsWithin(EventSystem::Selected().Get(), *sceneObject);
}

/// A sum of 0 stands for a look that no picture can show.
StillGraphics::Look StillGraphics::LookOf(const Camera& camera, const std::function<void(Painter&)>& drawLive) {
    LookPainter look(camera);
    drawLive(look);
    if (!look.fits || !(look.low.x <= look.high.x)) return {};
    return {look.sum | 1, Rect::FromMinMax(look.low, look.high), look.holdsText};
}

void StillGraphics::DrawPicture(Painter& into, const Camera& camera) {
    const Rect view = camera.PixelRect();
    // A pixel is drawn where its centre lies inside a triangle; one more on each side leaves room for rounding, and
    // the picture is clear wherever they drew nothing.
    const Vec2 low = glm::max(glm::floor(painted->pixels.Min()) - 1.0f, view.Min());
    const Vec2 high = glm::min(glm::ceil(painted->pixels.Max()) + 1.0f, view.Max());
    if (!(low.x < high.x && low.y < high.y)) return;
    // Where they drew a solid board, the picture is copied there, which costs a software rasteriser far less than
    // blending it.
    if (!tiles) tiles = TilesOf(Rect::FromMinMax(low - view.Min(), high - view.Min()));
    if (into.LayPicture(*target, tiles->blended, tiles->opaque)) return;
    const float distance = camera.WorldToScreenPoint(transform->Position()).z;
    Vertex corners[4];
    const Vec2 points[] = {low, {low.x, high.y}, high, {high.x, low.y}};
    for (int corner = 0; corner < 4; corner++) {
        corners[corner] = {camera.ScreenToWorldPoint(Vec3(points[corner], distance)),
                           (points[corner] - view.Min()) / view.Size(), Color32{}};
    }
    // Meshes' edges are smoothed before text is drawn over them, and so before a picture of text.
    into.DrawQuads({.texture = target.get(), .smoothedBefore = painted->holdsText}, Mat4(1), corners);
}

StillGraphics::Tiles StillGraphics::TilesOf(const Rect& shown) const {
    const Picture picture = target->ReadPixels();
    const glm::ivec2 low(shown.Min()), high(shown.Max());
    if (picture.width < high.x || picture.height < high.y) return {{shown}, {}};
    Tiles found;
    for (int y = low.y; y < high.y; y += TILE) {
        const int top = std::min(y + TILE, high.y);
        // 1 for an opaque tile, 0 for a clear one, which blended over what is there would change nothing, and -1 for
        // the others.
        const auto kindAt = [&](int x) {
            const glm::ivec2 from(x, y), to(std::min(x + TILE, high.x), top);
            return AllOfAlpha(picture, from, to, 255) ? 1 : AllOfAlpha(picture, from, to, 0) ? 0 : -1;
        };
        for (int x = low.x; x < high.x;) {
            const int kind = kindAt(x);
            int end = std::min(x + TILE, high.x);
            while (end < high.x && kindAt(end) == kind)
                end = std::min(end + TILE, high.x);
            if (kind != 0)
                AddRun(kind > 0 ? found.opaque : found.blended, Rect::FromMinMax(Vec2(x, y), Vec2(end, top)));
            x = end;
        }
    }
    return found;
}

void StillGraphics::PreparePainting(const Camera& camera) {
    const Rect view = camera.PixelRect();
    const int width = static_cast<int>(view.width), height = static_cast<int>(view.height);
    if (!target || target->Width() != width || target->Height() != height)
        target = RenderTexture::Create(width, height);
    Camera& own = *painter;
    own.targetTexture = target;
    own.partsToDraw.clear();
    own.ViewAs(camera);
    own.backgroundColor = Color::CLEAR;
    own.fixedAspect = camera.fixedAspect;
    own.cullingMask = camera.cullingMask;
    const Ref<Canvas> canvas = OwnCanvas();
    own.draws = [canvas](const Renderer& renderer) { return canvas && &renderer == canvas.Get(); };
    own.afterRender.RemoveAll(this);
    own.afterRender.Add(this, &StillGraphics::EndPainting);
    painted.reset();
    pending = true;
    painting.push_back(this);
    // It paints just before the next frame is drawn, and only then.
    own.SetEnabled(true);
}

void StillGraphics::EndPainting() {
    pending = false;
    std::erase(painting, this);
    if (!painter) return;
    painter->afterRender.RemoveAll(this);
    painter->SetEnabled(false);
    painter->draws = nullptr;
    // Nothing painted: tried again once they have stood still for as long again, not on every frame.
    if (!painted) stillSince = Time::realTime;
}

}
