#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/GlPainter.h"
#include "engine/render/mesh/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

// A still background was smoothed by the edge filter without what a view draws over it. Where that comes beside the
// background's edges, the view starts from the background's pixels as they were before they were smoothed, and the
// filter smooths both together, as it would smooth the view drawn whole.

namespace WendraGame::gpu {

namespace {

/// How far beyond the box of what is drawn over a still background the filter may change a pixel of the background
/// otherwise than it did without it: as far as it reads from a pixel, and one more, since a box's corners are rounded
/// to whole pixels and a pixel is drawn where its centre lies within a triangle.
constexpr float SMOOTHED_AGAIN = EdgeFilter::REACH + 1;
/// How far beyond those pixels, which are whole, the filter reads.
constexpr float READ_BEYOND = EdgeFilter::REACH;

bool HasPixels(const Rect& rect) {
    return rect.width > 0 && rect.height > 0;
}

/// Grown by `margin` on each side, in whole pixels.
Rect GrownToPixels(const Rect& rect, float margin) {
    return Rect::FromMinMax(glm::floor(rect.Min() - margin), glm::ceil(rect.Max() + margin));
}

/// The pixels of the parts that lie in none of the holes.
std::vector<Rect> Without(std::span<const Rect> parts, std::span<const Rect> holes) {
    std::vector<Rect> pieces(parts.begin(), parts.end()), left;
    for (const Rect& hole : holes) {
        left.clear();
        for (const Rect& piece : pieces) {
            piece.AddOutside(hole, left);
        }
        std::swap(pieces, left);
    }
    return pieces;
}

Rect Moved(const Rect& rect, Vec2 by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

std::vector<Rect> Placed(std::span<const Rect> rects, Vec2 corner) {
    std::vector<Rect> placed;
    for (const Rect& rect : rects) {
        placed.push_back(Moved(rect, corner));
    }
    return placed;
}

/// What each of `a` shares with each of `b`; of parts that do not overlap within each, parts that do not overlap. Each
/// of `b` is compared only with those of `a` in the same bands of rows, since one list may hold thousands of tiles.
std::vector<Rect> Intersections(std::span<const Rect> a, std::span<const Rect> b) {
    constexpr float BAND = 16;
    constexpr int MOST_BANDS = 1024;
    std::vector<Rect> shared;
    if (a.empty() || b.empty()) return shared;
    float low = Math::INFINITE, high = -Math::INFINITE;
    for (const Rect& rect : a) {
        low = std::min(low, rect.y);
        high = std::max(high, rect.Max().y);
    }
    const float band = std::max(BAND, (high - low) / MOST_BANDS);
    const int bands = static_cast<int>((high - low) / band) + 1;
    const auto bandOf = [&](float y) { return std::clamp(static_cast<int>((y - low) / band), 0, bands - 1); };
    std::vector<std::vector<std::uint32_t>> inBand(static_cast<size_t>(bands));
    for (std::uint32_t index = 0; index < a.size(); index++) {
        for (int at = bandOf(a[index].y); at <= bandOf(a[index].Max().y); at++) {
            inBand[static_cast<size_t>(at)].push_back(index);
        }
    }
    for (const Rect& second : b) {
        if (second.Max().y <= low || second.y >= high) continue;
        for (int at = bandOf(second.y); at <= bandOf(second.Max().y); at++) {
            for (const std::uint32_t index : inBand[static_cast<size_t>(at)]) {
                const Rect both = second.Intersection(a[index]);
                // Once, in the band where the two begin to share.
                if (HasPixels(both) && bandOf(both.y) == at) shared.push_back(both);
            }
        }
    }
    return shared;
}

/// A renderer that covers more than this share of the view in its box is followed draw by draw.
constexpr float TRACED_SHARE = 1.0f / 16;

/// Hands on the box of each mesh, quad and batch of triangles that is drawn into it, in the world; with `depthTested`,
/// of those alone that are tested against the depth.
class BoxPainter final : public Painter {
public:
    using Found = std::function<void(const Bounds& box, const Mat4& toWorld)>;

    BoxPainter(const Camera& camera, Vec2 size, Found found, bool depthTested = false)
        : camera(camera), size(size), found(std::move(found)), depthTested(depthTested) {}

    void Add(const Bounds& box, const Mat4& toWorld) { found(box, toWorld); }

    /// Hands on the box of each renderer, or of each of its draws where its box covers more than `mostPixels` by
    /// `pixelsOf`: a box over much of the view (dust all over a room, a canvas in the world) may hold far fewer.
    void AddDrawn(std::span<Renderer* const> drawn, const std::function<Rect(const Bounds&)>& pixelsOf,
                  float mostPixels) {
        for (Renderer* renderer : drawn) {
            const Bounds box = renderer->WorldBounds();
            const Rect covered = pixelsOf(box);
            if (covered.width * covered.height < mostPixels) {
                Add(box, Mat4(1));
                continue;
            }
            try {
                renderer->Trace(*this);
            } catch (const std::exception&) {
                Add(box, Mat4(1)); // drawing the view reports it
            }
        }
    }

    const Camera* CurrentCamera() const override { return &camera; }
    Vec2 Size() const override { return size; }
    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t>, Color) override {
        if (brush.depthTest || !depthTested) AddPoints(toWorld, vertices);
    }
    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color,
                   std::uint64_t) override {
        if (!brush.depthTest && depthTested) return;
        for (size_t first = 0; first + 3 < corners.size(); first += 4) {
            AddPoints(toWorld, corners.subspan(first, 4));
        }
    }
    void DrawMesh(const MeshDrawing& drawing) override {
        if (drawing.material.depthTest || !depthTested) Add(drawing.mesh.LocalBounds(), drawing.toWorld);
    }
    void PushClip(const Rect&, const Mat4&) override {}
    void PopClip() override {}
    void PushMask(const Brush&, const Mat4&, std::span<const Vertex>) override {}
    void PopMask() override {}

private:
    void AddPoints(const Mat4& toWorld, std::span<const Vertex> points) {
        if (points.empty()) return;
        Vec3 low(Math::INFINITE), high(-Math::INFINITE);
        for (const Vertex& point : points) {
            low = glm::min(low, point.position);
            high = glm::max(high, point.position);
        }
        Add(Bounds::FromMinMax(low, high), toWorld);
    }

    const Camera& camera;
    Vec2 size;
    Found found;
    bool depthTested;
};

}

float GlPainter::TracedPixels() const {
    return TRACED_SHARE * viewport.width * viewport.height;
}

bool GlPainter::Smooths() const {
    return !surface.IsMultisampled() && Quality::Current().smoothing != Smoothing::None;
}

void GlPainter::StartUnsmoothedAround(std::span<Renderer* const> drawn) {
    const UnsmoothedView* view = camera ? camera->stillBackgroundUnsmoothed.get() : nullptr;
    if (!view || !view->picture || !camera->stillBackground || !Smooths() ||
        Vec2(view->picture->Width(), view->picture->Height()) != viewport.Size()) {
        return;
    }
    // It starts from other pixels than those drawn, where an earlier view's filter would read them.
    RunPutOffFilter();
    std::vector<Rect> drawable;
    for (const Rect& part : parts) {
        const Rect area = viewport.Intersection(part);
        if (HasPixels(area)) drawable.push_back(area);
    }
    // What lies within each part drawn.
    const auto addWithin = [&](const Rect& rect, std::vector<Rect>& into) {
        for (const Rect& part : drawable) {
            const Rect area = rect.Intersection(part);
            if (HasPixels(area)) into.push_back(area);
        }
    };
    std::vector<Rect> near;
    BoxPainter boxes(*camera, viewport.Size(), [&](const Bounds& box, const Mat4& toWorld) {
        addWithin(GrownToPixels(PixelsCovered(box, toWorld), SMOOTHED_AGAIN), near);
    });
    boxes.AddDrawn(drawn, [&](const Bounds& box) { return PixelsCovered(box, Mat4(1)); }, TracedPixels());
    if (near.empty()) return;
    const std::vector<Rect> reached = Union(near);
    std::vector<Rect> read;
    for (const Rect& part : reached) {
        addWithin(GrownToPixels(part, READ_BEYOND), read);
    }
    const std::vector<Rect> around = Without(Union(read), reached);
    // Only where the filter changed the background do its unsmoothed pixels differ.
    const std::vector<Rect> changed = Placed(view->changed, viewport.Min());
    Unsmoothed state{.view = view,
                     .corner = viewport.Min(),
                     .smoothedAgain = Intersections(reached, Placed(view->filtered, viewport.Min())),
                     .startsUnsmoothed = Intersections(reached, changed),
                     .readAround = Intersections(around, changed)};
    if (state.smoothedAgain.empty()) return;
    // Drawn as quads, texel for pixel, rather than copied part by part: each copy would wait for all that was drawn
    // before it, and the software rasteriser's threads draw the quads with the rest.
    Flush();
    const Vec2 size = viewport.Size();
    std::vector<Vertex> corners;
    for (const Rect& part : state.startsUnsmoothed) {
        const Rect own = Moved(part, -state.corner);
        for (const Vec2& corner : {own.Min(), Vec2(own.x, own.Max().y), own.Max(), Vec2(own.Max().x, own.y)}) {
            corners.push_back({Vec3(corner, 0), corner / size});
        }
    }
    if (!corners.empty()) {
        const Mat4 toClip = std::exchange(worldToClip, glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
        texelForPixel = true;
        DrawQuads({.texture = view->picture.get(), .blend = BlendMode::Opaque, .depthTest = false}, Mat4(1), corners);
        Flush();
        texelForPixel = false;
        worldToClip = toClip;
    }
    unsmoothed = std::move(state);
}

bool GlPainter::CopyDepthUnder(const RenderTexture& picture, const std::optional<std::span<Renderer* const>>& drawn) {
    const Surface& from = device.textures.SurfaceOf(picture);
    if (surface.IsMultisampled() || Vec2(picture.Width(), picture.Height()) != viewport.Size() ||
        !surface.CopiesDepthFrom(from)) {
        return false;
    }
    std::vector<Rect> under;
    const auto addWithin = [&](const Rect& rect) {
        for (const Rect& part : parts) {
            const Rect area = rect.Intersection(part).Intersection(viewport);
            if (HasPixels(area)) under.push_back(area);
        }
    };
    // What a listener paints is not known ahead.
    if (!drawn || camera->paint.HasListeners()) addWithin(viewport);
    // Where a pixel's centre lies within a triangle it is drawn: one more on each side leaves room for rounding.
    BoxPainter boxes(
        *camera, viewport.Size(),
        [&](const Bounds& box, const Mat4& toWorld) { addWithin(GrownToPixels(PixelsCovered(box, toWorld), 1)); },
        true);
    // A canvas in the world, whose letters test no depth, is followed draw by draw.
    boxes.AddDrawn(
        drawn.value_or(std::span<Renderer* const>{}), [&](const Bounds& box) { return PixelsCovered(box, Mat4(1)); },
        TracedPixels());
    Flush();
    const DriverScope scope;
    surface.CopyDepthFrom(from, viewport.Min(), Union(under));
    return true;
}

void GlPainter::AddUnsmoothedAreas(std::vector<Rect>& areas) const {
    if (unsmoothed) areas.insert(areas.end(), unsmoothed->smoothedAgain.begin(), unsmoothed->smoothedAgain.end());
}

UnsmoothedView* GlPainter::KeptUnsmoothed() const {
    UnsmoothedView* kept = camera ? camera->keepsUnsmoothed.get() : nullptr;
    const bool fits = kept && kept->picture && Smooths() && viewport == whole &&
                      Vec2(kept->picture->Width(), kept->picture->Height()) == whole.Size();
    return fits ? kept : nullptr;
}

void GlPainter::KeepUnsmoothed(std::span<const Rect> areas) {
    UnsmoothedView* kept = KeptUnsmoothed();
    if (!kept) return;
    std::vector<Rect> drawn, read;
    for (const Rect& part : parts) {
        drawn.push_back(GrownToPixels(part, 0));
        read.push_back(GrownToPixels(part, READ_BEYOND).Intersection(whole));
    }
    if (!std::exchange(keptUnsmoothed, true)) {
        // What the filter did where the view is drawn anew is gone; around it, the filter reads what was there before
        // it was smoothed, as if the whole view was drawn.
        kept->filtered = Without(kept->filtered, drawn);
        kept->changed = Without(kept->changed, drawn);
        std::vector<Rect> around = Intersections(Without(Union(read), drawn), kept->changed);
        if (!around.empty()) unsmoothed.emplace(Unsmoothed{.view = kept, .readAround = std::move(around)});
    }
    kept->filtered.insert(kept->filtered.end(), areas.begin(), areas.end());
    kept->filtered = Union(kept->filtered);
    const DriverScope scope;
    const Surface& picture = device.textures.SurfaceOf(*kept->picture);
    InEachPart(std::nullopt, [&](size_t part) { picture.CopyParts(surface, std::span(&drawn[part], 1)); });
    surface.Resume();
}

void GlPainter::NoteSmoothed(std::span<const Rect> tiles) const {
    if (UnsmoothedView* kept = KeptUnsmoothed()) kept->changed.insert(kept->changed.end(), tiles.begin(), tiles.end());
}

void GlPainter::ReadUnsmoothedAround(const Rect& bounds) {
    if (!unsmoothed) return;
    std::vector<Rect> read;
    for (const Rect& part : unsmoothed->readAround) {
        const Rect both = part.Intersection(bounds);
        if (HasPixels(both)) read.push_back(Moved(both, -unsmoothed->corner));
    }
    if (read.empty()) return;
    device.textures.SurfaceOf(*unsmoothed->view->picture)
        .ReadInto(Moved(bounds, -unsmoothed->corner), read, device.edgePicture);
}

}
