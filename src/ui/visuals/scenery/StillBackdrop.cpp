#include "ui/visuals/scenery/StillBackdrop.h"

#include "engine/Engine.h"
#include "engine/canvas/Canvas.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <ranges>
#include <tuple>

namespace WendraGame {

namespace {

bool LooksStraightAlongZ(const Transform& transform) {
    const Quat rotation = transform.Rotation();
    return std::abs(rotation.w) > 1 - 1e-6f;
}

bool IsSolid(const Renderer& renderer) {
    return renderer.Queue() <= RenderQueue::LAST_OPAQUE;
}

/// Where a see-through renderer comes in the order of drawing, as far as sorting goes.
struct SortKey {
    auto operator<=>(const SortKey&) const = default;
    SortingLayer layer;
    int order;
};

SortKey KeyOf(const Renderer& renderer) {
    return {renderer.sortingLayer, renderer.sortingOrder};
}

/// A box of whole pixels of the view, from its bottom left corner, the high edges excluded.
struct PixelBox {
    glm::ivec2 min, max;

    bool IsEmpty() const { return !(min.x < max.x && min.y < max.y); }
};

/// Adds the parts of `box` that lie outside `other`: up to four boxes, none of them overlapping.
void AddOutside(const PixelBox& box, const PixelBox& other, std::vector<PixelBox>& into) {
    const glm::ivec2 low = glm::max(box.min, other.min), high = glm::min(box.max, other.max);
    if (!(low.x < high.x && low.y < high.y)) {
        into.push_back(box);
        return;
    }
    for (const PixelBox& part :
         {PixelBox{box.min, {low.x, box.max.y}}, PixelBox{{high.x, box.min.y}, box.max},
          PixelBox{{low.x, box.min.y}, {high.x, low.y}}, PixelBox{{low.x, high.y}, {high.x, box.max.y}}}) {
        if (!part.IsEmpty()) into.push_back(part);
    }
}

/// Cuts the boxes where they overlap, so that they cover what they did and no pixel is drawn twice. Joining them
/// instead would draw the corners between two boxes that only touch, such as a sun over a sea.
std::vector<PixelBox> Disjoint(const std::vector<PixelBox>& boxes) {
    std::vector<PixelBox> disjoint, parts, outside;
    for (const PixelBox& box : boxes) {
        parts = {box};
        for (const PixelBox& kept : disjoint) {
            outside.clear();
            for (const PixelBox& part : parts)
                AddOutside(part, kept, outside);
            std::swap(parts, outside);
        }
        disjoint.insert(disjoint.end(), parts.begin(), parts.end());
    }
    return disjoint;
}

/// How the view's pixels lie on a plane that it looks straight at: where the corner of its first pixel is, and the
/// size of a pixel, in world units.
struct PixelsOnPlane {
    PixelsOnPlane(const Camera& camera, float planeZ) : size(camera.PixelRect().Size()) {
        const Vec2 half = camera.HalfViewSize(planeZ - camera.transform->Position().z);
        corner = Vec2(camera.transform->Position()) - half;
        pixel = 2 * half.y / size.y;
    }

    /// The pixels of the view that the box touches, and `margin` more around them.
    PixelBox Covered(const Rect& box, int margin) const {
        const Vec2 low = glm::floor((box.Min() - corner) / pixel), high = glm::ceil((box.Max() - corner) / pixel);
        // A side that is not a number reaches the view's edge.
        const auto within = [&](Vec2 at, Vec2 otherwise) {
            const auto one = [](float at, float most, float otherwise) {
                return static_cast<int>(std::isnan(at) ? otherwise : std::clamp(at, 0.0f, most));
            };
            return glm::ivec2(one(at.x, size.x, otherwise.x), one(at.y, size.y, otherwise.y));
        };
        return {within(low, Vec2(0)) - margin, within(high, size) + margin};
    }

    Rect InWorld(const PixelBox& box) const {
        return Rect::FromMinMax(corner + Vec2(box.min) * pixel, corner + Vec2(box.max) * pixel);
    }

    Vec2 size;
    Vec2 corner;
    float pixel;
};

/// Where a point shows on the plane z = `planeZ` as the camera sees it, if it lies in front of the camera.
std::optional<Vec2> PointOntoPlane(const Camera& camera, Vec3 point, float planeZ) {
    if (camera.orthographic) return Vec2(point);
    const Vec3 eye = camera.transform->Position();
    const float distance = point.z - eye.z;
    if (!(distance >= camera.nearClip)) return std::nullopt;
    return Vec2(eye) + (Vec2(point) - Vec2(eye)) * ((planeZ - eye.z) / distance);
}

/// Where a box in the world shows on the plane z = `planeZ` as the camera sees it: straight along z in a flat view,
/// along the rays from the eye in a perspective one. A box that reaches to the eye's plane may show anywhere.
Rect OntoPlane(const Camera& camera, const Bounds& bounds, float planeZ) {
    if (camera.orthographic) return Rect::FromMinMax(Vec2(bounds.Min()), Vec2(bounds.Max()));
    const Vec3 eye = camera.transform->Position();
    const float planeDistance = planeZ - eye.z;
    Vec2 low(Math::INFINITE), high(-Math::INFINITE);
    for (int corner = 0; corner < 8; corner++) {
        const Vec3 point = bounds.Min() + bounds.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2);
        const float distance = point.z - eye.z;
        if (!(distance >= camera.nearClip)) {
            const Vec2 half = camera.HalfViewSize(planeDistance);
            return Rect::FromMinMax(Vec2(eye) - half, Vec2(eye) + half);
        }
        const Vec2 onPlane = Vec2(eye) + (Vec2(point) - Vec2(eye)) * (planeDistance / distance);
        low = glm::min(low, onPlane);
        high = glm::max(high, onPlane);
    }
    return Rect::FromMinMax(low, high);
}

/// A canvas that another camera shows, or one of the screen's own, drawn over every camera's view, however its box
/// lies in this camera's world.
bool IsDrawnElsewhere(const Renderer& renderer, const Camera& camera) {
    const auto* canvas = dynamic_cast<const Canvas*>(&renderer);
    return canvas && canvas->RootCanvas().mode != CanvasMode::World && canvas->ViewCamera().Get() != &camera;
}

/// The range of sorting places of the see-through layers; none where all are solid.
std::optional<std::pair<SortKey, SortKey>> SeeThroughRange(std::span<const Ref<Renderer>> layers) {
    std::optional<std::pair<SortKey, SortKey>> range;
    for (const Ref<Renderer>& layer : layers) {
        if (IsSolid(*layer)) continue;
        const SortKey key = KeyOf(*layer);
        if (!range) range.emplace(key, key);
        range->first = std::min(range->first, key);
        range->second = std::max(range->second, key);
    }
    return range;
}

/// A sprite drawn as one plain quad in a plane that faces the camera, whose patches are cut from it.
bool IsPlainSprite(const Renderer& layer) {
    const auto* sprite = dynamic_cast<const SpriteRenderer*>(&layer);
    return sprite && sprite->drawMode == SpriteDrawMode::Simple && sprite->sprite && sprite->sprite->texture &&
           LooksStraightAlongZ(*sprite->transform);
}

/// The pixels of the view, on the plane z = `planeZ`, that a sprite drawn between the layers covers with opaque
/// colour, where every texel of its picture is opaque: those that lie wholly within it, a pixel in from its edges.
/// Nothing drawn before it shows there. None for any other renderer.
std::optional<PixelBox> OpaqueCover(const Camera& camera, const Renderer& renderer, const PixelsOnPlane& plane,
                                    float planeZ) {
    const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer);
    if (!sprite || sprite->drawMode != SpriteDrawMode::Simple || !sprite->sprite || !sprite->sprite->texture ||
        !sprite->sprite->texture->IsOpaque() || sprite->MaterialCount() > 0 || sprite->color.a < 1 ||
        sprite->maskInteraction != MaskInteraction::None || SortingGroup::Around(sprite->sceneObject.Get())) {
        return std::nullopt;
    }
    const Vec2 shown = sprite->ShownSize();
    const Vec2 low = -sprite->sprite->pivot * shown, high = (1.0f - sprite->sprite->pivot) * shown;
    const Mat4& toWorld = sprite->transform->LocalToWorld();
    // Its corners in order around it, from the bottom left, as it is turned a little at most.
    Vec2 corners[4];
    const Vec2 local[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    for (int corner = 0; corner < 4; corner++) {
        const std::optional<Vec2> onPlane =
            PointOntoPlane(camera, Math::MultiplyPoint(toWorld, Vec3(local[corner], 0)), planeZ);
        if (!onPlane) return std::nullopt;
        corners[corner] = *onPlane;
    }
    // The upright box within a quad whose sides lean less than they stand: inside each side, between its ends.
    const Vec2 min(std::max(corners[0].x, corners[3].x), std::max(corners[0].y, corners[1].y));
    const Vec2 max(std::min(corners[1].x, corners[2].x), std::min(corners[2].y, corners[3].y));
    const glm::ivec2 first(glm::ceil((min - plane.corner) / plane.pixel) + 1.0f);
    const glm::ivec2 end(glm::floor((max - plane.corner) / plane.pixel) - 1.0f);
    const PixelBox box{glm::max(first, glm::ivec2(0)), glm::min(end, glm::ivec2(plane.size))};
    if (box.IsEmpty()) return std::nullopt;
    return box;
}

/// Beyond this many particles in one system, its one box is cheaper to draw in than theirs.
constexpr int MOST_PARTICLE_BOXES = 64;
/// Two neighbouring bands of a sprite's silhouette are drawn again in one box where that covers at most this many
/// pixels more than their own two boxes: every box costs each layer a quad more.
constexpr int MOST_PIXELS_JOINED = 32 * 32;

/// Where a plain sprite that shows its whole picture can draw anything, as it is placed now (turned a little, as a
/// rocking sea's islands are): for each band of its picture's silhouette, the box in the world between the rows where
/// the band is not wholly clear, from left to right. Outside them it draws nothing, so nothing there is drawn again.
/// None where the sprite is no such sprite or its picture has no silhouette; its whole box counts then.
std::optional<std::vector<Bounds>> ShownBands(const Renderer& renderer) {
    const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer);
    if (!sprite || sprite->drawMode != SpriteDrawMode::Simple || !sprite->sprite || !sprite->sprite->texture ||
        sprite->MaterialCount() > 0 || sprite->sprite->UvRect() != Rect{0, 0, 1, 1}) {
        return std::nullopt;
    }
    const std::span<const SilhouetteCut> cuts = sprite->sprite->texture->Silhouette();
    if (cuts.size() < 2) return std::nullopt;
    const Vec2 shown = sprite->ShownSize() * Vec2(sprite->flipX ? -1 : 1, sprite->flipY ? -1 : 1);
    const Vec2 pivot = sprite->sprite->pivot;
    const Mat4& toWorld = sprite->transform->LocalToWorld();
    const auto bands = static_cast<float>(cuts.size() - 1);
    std::vector<Bounds> boxes;
    for (size_t left = 0; left + 1 < cuts.size(); left++) {
        // A band shows nothing outside the v of both its cuts.
        const float v0 = std::max(cuts[left].shown.x, cuts[left + 1].shown.x);
        const float v1 = std::min(cuts[left].shown.y, cuts[left + 1].shown.y);
        if (!(v0 < v1)) continue;
        const float u0 = static_cast<float>(left) / bands, u1 = static_cast<float>(left + 1) / bands;
        Vec3 low(Math::INFINITE), high(-Math::INFINITE);
        for (const Vec2& t : {Vec2(u0, v0), Vec2(u1, v0), Vec2(u0, v1), Vec2(u1, v1)}) {
            const Vec3 point = Math::MultiplyPoint(toWorld, Vec3((t - pivot) * shown, 0));
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        boxes.push_back(Bounds::FromMinMax(low, high));
    }
    return boxes;
}

/// Joins each box to the one before it where the box around both is barely larger than the two.
void JoinNeighbours(std::vector<PixelBox>& boxes) {
    const auto area = [](const PixelBox& box) {
        return box.IsEmpty() ? 0 : (box.max.x - box.min.x) * (box.max.y - box.min.y);
    };
    std::vector<PixelBox> joined;
    for (const PixelBox& box : boxes) {
        if (box.IsEmpty()) continue;
        if (!joined.empty()) {
            const PixelBox both{glm::min(joined.back().min, box.min), glm::max(joined.back().max, box.max)};
            if (area(both) <= area(joined.back()) + area(box) + MOST_PIXELS_JOINED) {
                joined.back() = both;
                continue;
            }
        }
        joined.push_back(box);
    }
    boxes = std::move(joined);
}

/// The quads that draw a layer again within some boxes: those that need blending, and those over opaque texels.
struct Patches {
    std::vector<Vertex> blended;
    std::vector<Vertex> opaque;
};

/// Where a sprite lies in its plane, in world units, and which part of its texture it shows: a place `t` from (0, 0)
/// to (1, 1) across the sprite is at `from + (to - from) * t` and shows the texture at `uv.Min() + uv.Size() * t`.
struct SpritePlane {
    explicit SpritePlane(const SpriteRenderer& layer) : uv(layer.sprite->UvRect()) {
        const Sprite& sprite = *layer.sprite;
        const Vec2 shown = layer.ShownSize() * Vec2(layer.flipX ? -1 : 1, layer.flipY ? -1 : 1);
        const Mat4& toWorld = layer.transform->LocalToWorld();
        const Vec3 low = Math::MultiplyPoint(toWorld, Vec3(-sprite.pivot * shown, 0));
        from = Vec2(low);
        to = Vec2(Math::MultiplyPoint(toWorld, Vec3((1.0f - sprite.pivot) * shown, 0)));
        z = low.z;
    }

    /// The part of the sprite that a box in the world covers, in `t`; empty where it covers none.
    Rect Within(const Rect& box) const {
        const Vec2 a = (box.Min() - from) / (to - from), b = (box.Max() - from) / (to - from);
        const Vec2 low = glm::clamp(glm::min(a, b), 0.0f, 1.0f), high = glm::clamp(glm::max(a, b), 0.0f, 1.0f);
        return Rect::FromMinMax(low, glm::max(low, high));
    }

    void AddQuad(std::vector<Vertex>& into, Vec2 low, Vec2 high) const {
        if (!(low.x < high.x && low.y < high.y)) return;
        const auto corner = [&](Vec2 t) {
            into.push_back({Vec3(from + (to - from) * t, z), uv.Min() + uv.Size() * t});
        };
        corner(low);
        corner({low.x, high.y});
        corner(high);
        corner({high.x, low.y});
    }

    Vec2 from, to;
    float z = 0;
    Rect uv;
};

/// Within one box, each band of the texture's silhouette is drawn only between the rows where it shows anything, and
/// without blending where all its texels are opaque, as the layer draws itself. Cuts are evenly spaced over the whole
/// texture and each covers the bands on both its sides, so a band shows nothing outside the v of both its cuts, and
/// is opaque within the v of either.
void AddSilhouettePatch(Patches& patches, const SpritePlane& plane, std::span<const SilhouetteCut> cuts,
                        const Rect& part) {
    const float bands = static_cast<float>(cuts.size() - 1);
    for (size_t left = 0; left + 1 < cuts.size(); left++) {
        const SilhouetteCut& a = cuts[left];
        const SilhouetteCut& b = cuts[left + 1];
        const float u0 = std::max(static_cast<float>(left) / bands, part.x);
        const float u1 = std::min(static_cast<float>(left + 1) / bands, part.Max().x);
        const float v0 = std::max({a.shown.x, b.shown.x, part.y});
        const float v1 = std::min({a.shown.y, b.shown.y, part.Max().y});
        if (!(u0 < u1 && v0 < v1)) continue;
        const bool joined = a.opaque.x < a.opaque.y && b.opaque.x < b.opaque.y &&
                            std::max(a.opaque.x, b.opaque.x) <= std::min(a.opaque.y, b.opaque.y);
        const Vec2 longer = a.opaque.y - a.opaque.x >= b.opaque.y - b.opaque.x ? a.opaque : b.opaque;
        const Vec2 opaque = joined ? Vec2(std::min(a.opaque.x, b.opaque.x), std::max(a.opaque.y, b.opaque.y)) : longer;
        const float o0 = std::clamp(opaque.x, v0, v1), o1 = std::clamp(opaque.y, v0, v1);
        if (!(o0 < o1)) {
            plane.AddQuad(patches.blended, {u0, v0}, {u1, v1});
            continue;
        }
        plane.AddQuad(patches.blended, {u0, v0}, {u1, o0});
        plane.AddQuad(patches.opaque, {u0, o0}, {u1, o1});
        plane.AddQuad(patches.blended, {u0, o1}, {u1, v1});
    }
}

/// Whether the patches of a plain sprite can be cut as upright boxes of its picture: it is turned so little, if at all,
/// that none of it moves by a sixteenth of a pixel. A rocking sea is turned by more, and is drawn whole under a clip.
bool CutsUpright(const SpriteRenderer& layer, const Camera& camera, float planeZ) {
    const SpritePlane plane(layer);
    const Quat turn = layer.transform->Rotation();
    // For a small turn, twice the length of its quaternion's vector part is its angle, in radians.
    const float moved = 2 * glm::length(Vec3(turn.x, turn.y, turn.z)) * glm::distance(plane.from, plane.to);
    return moved < PixelsOnPlane(camera, planeZ).pixel / 16;
}

/// Up to this share of the view, the strips that a move of the picture uncovers are drawn in each frame rather than
/// painted into the picture: each painting is a pass of its own for a software rasteriser, and each strip's pixels
/// cost about what they would cost it there.
constexpr float MOST_STRIPS_SHARE = 1.0f / 16;

/// Nearer than this to whole pixels, a move of the picture is taken for one of whole pixels; so near, it shows the same
/// within a step of colour where the picture's colours change gently from pixel to pixel.
constexpr float SLIDE_TOLERANCE = 1.0f / 32;

/// Where its texture lies on a mesh of one material with a texture; none for any other renderer.
std::optional<Vec2> TextureOffsetOf(const Renderer& layer) {
    const auto* mesh = dynamic_cast<const MeshRenderer*>(&layer);
    if (!mesh || mesh->MaterialCount() != 1) return std::nullopt;
    const std::shared_ptr<Material> material = mesh->SharedMaterial();
    if (!material || !material->texture) return std::nullopt;
    return material->ShownTextureOffset();
}

/// How far what a mesh shows moves in the world when its texture's offset changes by `change`: where the mesh is one
/// flat rectangle that faces the view (a quad, a plane turned up to it) and its texture lies evenly over it, a move
/// across the view. None for any other mesh.
std::optional<Vec2> TextureSlide(const MeshRenderer& layer, Vec2 change) {
    const Mesh* mesh = layer.PosedMesh();
    const std::shared_ptr<Material> material = layer.SharedMaterial();
    if (!mesh || mesh->triangles.size() < 3 || mesh->uvs.size() != mesh->vertices.size() ||
        !mesh->subMeshStarts.empty() || material->textureScale.x == 0 || material->textureScale.y == 0) {
        return std::nullopt;
    }
    const Mat4& toWorld = layer.transform->LocalToWorld();
    std::vector<Vec3> points;
    points.reserve(mesh->vertices.size());
    for (const Vec3& vertex : mesh->vertices)
        points.push_back(Math::MultiplyPoint(toWorld, vertex));
    // Flat and facing the view, and all of its box filled: then its box is what it covers.
    Vec2 low(Math::INFINITE), high(-Math::INFINITE);
    for (const Vec3& point : points) {
        if (std::abs(point.z - points[0].z) > 1e-4f) return std::nullopt;
        low = glm::min(low, Vec2(point));
        high = glm::max(high, Vec2(point));
    }
    float area = 0;
    for (size_t corner = 0; corner + 2 < mesh->triangles.size(); corner += 3) {
        const Vec2 a(points[mesh->triangles[corner]]), b(points[mesh->triangles[corner + 1]]),
            c(points[mesh->triangles[corner + 2]]);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    const Vec2 size = high - low;
    if (!(std::abs(area - size.x * size.y) <= 1e-3f * size.x * size.y)) return std::nullopt;
    // How its points move with the texture's coordinates, from its first triangle, where every vertex agrees.
    const std::uint32_t* first = mesh->triangles.data();
    const Vec2 p0(points[first[0]]), a = Vec2(points[first[1]]) - p0, b = Vec2(points[first[2]]) - p0;
    const Vec2 uv0 = mesh->uvs[first[0]], ua = mesh->uvs[first[1]] - uv0, ub = mesh->uvs[first[2]] - uv0;
    const float determinant = ua.x * ub.y - ub.x * ua.y;
    if (std::abs(determinant) < 1e-8f) return std::nullopt;
    const Vec2 alongU = (a * ub.y - b * ua.y) / determinant, alongV = (b * ua.x - a * ub.x) / determinant;
    const float tolerance = 1e-4f * glm::length(size);
    for (size_t i = 0; i < points.size(); i++) {
        const Vec2 uv = mesh->uvs[i] - uv0;
        if (glm::distance(p0 + alongU * uv.x + alongV * uv.y, Vec2(points[i])) > tolerance) return std::nullopt;
    }
    // A texel shows where the mesh's coordinates, scaled, plus the offset reach it: an offset that grows takes the
    // texture back along them.
    const Vec2 back = -change / material->textureScale;
    return alongU * back.x + alongV * back.y;
}

/// Whether the renderer's box covers the whole view on the plane z = `planeZ`.
bool CoversView(const Camera& camera, const Renderer& layer, float planeZ) {
    const PixelsOnPlane plane(camera, planeZ);
    const Rect covered = OntoPlane(camera, layer.WorldBounds(), planeZ);
    const Vec2 far = plane.corner + plane.size * plane.pixel;
    return covered.x <= plane.corner.x && covered.y <= plane.corner.y && covered.Max().x >= far.x &&
           covered.Max().y >= far.y;
}

/// The parts of a view that a picture of it moved by `by` no longer covers.
std::vector<Rect> UncoveredBy(glm::ivec2 by, Vec2 size) {
    const Rect whole = Rect::FromMinMax({0, 0}, size);
    std::vector<Rect> parts;
    whole.AddOutside(whole.Intersection({static_cast<float>(by.x), static_cast<float>(by.y), size.x, size.y}), parts);
    return parts;
}

/// Draws into another painter what is drawn into it, with meshes that neither test nor write depth and flat things that
/// do not test it: layers drawn first in their part of a view, where nothing lies in front of them to hide them, and
/// where depth would cost a software rasteriser a wipe of every part drawn (of all that a sprite covers beyond the
/// clip, which is the whole view's for a wall) and a test of every pixel drawn after them.
class WithoutDepth final : public Painter {
public:
    explicit WithoutDepth(Painter& into) : into(into) {}

    const Camera* CurrentCamera() const override { return into.CurrentCamera(); }
    Vec2 Size() const override { return into.Size(); }
    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, Color tint) override {
        into.DrawTriangles(Flat(brush), toWorld, vertices, indices, tint);
    }
    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                   std::uint64_t revision) override {
        into.DrawQuads(Flat(brush), toWorld, corners, tint, revision);
    }
    void DrawMesh(const MeshDrawing& drawing) override {
        Material material = drawing.material;
        material.depthTest = false;
        into.DrawMesh({drawing.mesh, drawing.subMesh, material, drawing.toWorld, drawing.tint, drawing.layer,
                       drawing.receiveShadows, drawing.castShadows, drawing.boneCorners});
    }
    void PushClip(const Rect& rect, const Mat4& toWorld) override { into.PushClip(rect, toWorld); }
    void PopClip() override { into.PopClip(); }
    void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) override {
        into.PushMask(brush, toWorld, corners);
    }
    void PopMask() override { into.PopMask(); }

private:
    static Brush Flat(Brush brush) {
        brush.depthTest = false;
        return brush;
    }

    Painter& into;
};

/// How near what a solid mesh covers a strip drawn without depth may come: its smoothed edges reach so far.
constexpr int EDGE_REACH = 4;

/// Whether the only solid renderer that the view shows in `strips` (its pixels) is at most one of the layers, which
/// then hides nothing of the others there without depth.
bool StripsShowOneSolidAtMost(const Camera& camera, std::span<const Ref<Renderer>> found,
                              std::span<const Rect> strips) {
    if (std::ranges::count_if(found, [](const Ref<Renderer>& layer) { return IsSolid(*layer); }) > 1) return false;
    if (strips.empty()) return true;
    const Frustum view = camera.ViewFrustum();
    // Any plane in front shows where a box lies in the view.
    const float planeZ = camera.transform->Position().z + 1;
    const PixelsOnPlane plane(camera, planeZ);
    const auto reaches = [&](const Bounds& bounds) {
        const PixelBox box = plane.Covered(OntoPlane(camera, bounds, planeZ), EDGE_REACH);
        return std::ranges::any_of(strips, [&](const Rect& strip) {
            return box.min.x < strip.Max().x && strip.x < box.max.x && box.min.y < strip.Max().y && strip.y < box.max.y;
        });
    };
    // A box sure to hold the bounds decides most: the bounds of a posed figure are those of its whole mesh, skinned.
    return std::ranges::none_of(Renderer::All(), [&](const Renderer* renderer) {
        if (!IsSolid(*renderer) || !camera.cullingMask.Contains(renderer->sceneObject->layer) ||
            dynamic_cast<const StillBackdropPatches*>(renderer) ||
            std::ranges::any_of(found, [&](const Ref<Renderer>& layer) { return layer.Get() == renderer; })) {
            return false;
        }
        const Bounds outer = renderer->OuterWorldBounds();
        if (!view.Touches(outer) || !reaches(outer)) return false;
        const Bounds bounds = renderer->WorldBounds();
        return view.Touches(bounds) && reaches(bounds);
    });
}

Patches PatchesOf(const SpriteRenderer& layer, std::span<const Rect> boxes) {
    const SpritePlane plane(layer);
    const Texture& texture = *layer.sprite->texture;
    // A texture's silhouette is found over the whole of it, so only a sprite that shows the whole texture follows it.
    const std::span<const SilhouetteCut> cuts =
        plane.uv == Rect{0, 0, 1, 1} ? texture.Silhouette() : std::span<const SilhouetteCut>{};
    Patches patches;
    for (const Rect& box : boxes) {
        const Rect part = plane.Within(box);
        if (cuts.size() < 2)
            plane.AddQuad(patches.blended, part.Min(), part.Max());
        else
            AddSilhouettePatch(patches, plane, cuts, part);
    }
    return patches;
}

}

WENDRA_COMPONENT(StillBackdrop);
WENDRA_COMPONENT(StillBackdropPatches);

void StillBackdrop::Describe(Description<StillBackdrop>& d) {
    d.Field("layers", &StillBackdrop::layers);
    d.Field("roots", &StillBackdrop::roots);
    d.Field("painter", &StillBackdrop::painter);
    d.Field("standsFor", &StillBackdrop::standsFor);
}

void StillBackdrop::OnEnable() {
    if (!painter) return;
    painter->afterRender.Add(this, &StillBackdrop::EndPainting);
    // Only a frame that may be drawn needs the picture to stand for the layers as they are: at rest in a window, one
    // a steady beat of the pacer's.
    Engine::framePreparing.Add(this, &StillBackdrop::LookAtLayers);
}

void StillBackdrop::OnDisable() {
    Engine::framePreparing.RemoveAll(this);
    if (!painter) return;
    painter->afterRender.RemoveAll(this);
    StopStanding();
    target.reset();
    spare.reset();
}

void StillBackdrop::StopStanding() {
    if (shownFor) {
        shownFor->stillBackground = nullptr;
        shownFor->stillBackgroundMoved = glm::ivec2(0);
        shownFor->draws = nullptr;
    }
    shownFor = nullptr;
    shownMoved = glm::ivec2(0);
    strips.clear();
    boxesFrame = -1;
    showing.reset();
    shown.clear();
    shownLayers.clear();
    first = nullptr;
    painted.reset();
    if (painter) {
        painter->SetEnabled(false);
        painter->draws = nullptr;
    }
    paintedOffsets.clear();
}

void StillBackdrop::LookAtLayers() {
    // With nobody watching (the robots' batch) no frame is drawn, and the picture would be watched for nothing.
    if (!painter || Platform::Facts().isBatchMode) return;
    const Ref<Camera> camera = standsFor ? standsFor : Camera::Main();
    const std::vector<Ref<Renderer>> found = FindLayers();
    if (!camera || !CanStandFor(*camera, found)) {
        StopStanding();
        return;
    }
    DrawingLook look = LookThrough(*camera, found);
    const bool settled = Settled(look);
    // A picture shown moved stays so while no solid mesh comes into the strips that the frame draws without depth.
    if (showing == look && shownFor == camera &&
        (shownMoved == glm::ivec2(0) || StripsShowOneSolidAtMost(*camera, found, strips))) {
        return;
    }
    // Where only some layers changed over a part of the view (a step of a rocking sea, and of the sun in the frame
    // after), that part is painted anew at once, even frame after frame: it costs less than the layers drawing
    // themselves over the whole view.
    // Where the whole picture moves by whole pixels (a view that pans over it, a seabed that flows), it is copied
    // moved, and only the strips that came into view are painted, even frame after frame. One that is still to be
    // painted is painted whole, but for a move, as when no frame was drawn since the last one: it goes on from the
    // same picture.
    const bool movePending = pending && painter->startsFromMoved && !painter->partsToDraw.empty();
    std::optional<Slide> slide = pending && !movePending ? std::nullopt : SlideOf(*camera, found);
    // A few moves are shown by the picture moved in the frame, which draws the strips that came into view itself:
    // the picture is painted again only once they add up.
    if (slide && !pending && ShowsMoved(*camera, found, slide->by)) {
        showing = std::move(look);
        return;
    }
    // Moved by less than a step that shows, it stays as it is.
    if (slide && slide->by == glm::ivec2(0)) return NotePainted(*camera, found, std::move(look), slide->residual);
    if (slide && movePending) {
        if (MovesOn(*camera, slide->by)) return NotePainted(*camera, found, std::move(look), slide->residual);
        slide.reset();
    }
    // A picture shown moved is painted whole unless it is moved again.
    std::vector<Rect> parts = slide                         ? UncoveredBy(slide->by, camera->PixelRect().Size())
                              : shownMoved == glm::ivec2(0) ? ChangedParts(*camera, found)
                                                            : std::vector<Rect>{};
    const Vec2 residual = slide ? slide->residual : parts.empty() ? Vec2(0) : paintedResidual;
    StopStanding();
    if (!settled && parts.empty()) return;
    PlacePatches(found);
    PreparePainting(*camera, found, std::move(parts), slide ? std::optional(slide->by) : std::nullopt);
    NotePainted(*camera, found, std::move(look), residual);
}

bool StillBackdrop::Settled(const DrawingLook& look) {
    const bool changed = lastLook != look;
    // A change on its own, now and then, is painted at once; a run of them, frame after frame, once it ends.
    const bool moving = changed && changedLastFrame;
    changedLastFrame = changed;
    if (changed) lastLook = look;
    return !moving;
}

std::vector<Ref<Renderer>> StillBackdrop::FindLayers() const {
    std::vector<Ref<Renderer>> found;
    for (const Ref<Renderer>& layer : layers)
        if (layer && layer->IsActiveAndEnabled()) found.push_back(layer);
    for (const Ref<SceneObject>& root : roots) {
        if (!root) continue;
        for (const Ref<Renderer>& renderer : root->GetComponentsInChildren<Renderer>())
            if (renderer->IsActiveAndEnabled() && !dynamic_cast<const StillBackdropPatches*>(renderer.Get()))
                found.push_back(renderer);
    }
    return found;
}

bool StillBackdrop::CanStandFor(const Camera& camera, std::span<const Ref<Renderer>> found) const {
    const Rect pixels = camera.PixelRect();
    if (pixels.width < 1 || pixels.height < 1 || camera.rect != Rect{0, 0, 1, 1} || camera.fixedAspect ||
        camera.clear != CameraClear::Color || camera.backgroundColor.a < 1 || !LooksStraightAlongZ(*camera.transform) ||
        camera.targetTexture) {
        return false;
    }
    // A perspective view that looks straight at the layers' planes shows each of them as a flat view would, only
    // smaller with its distance, so what lies between them is found in the same way.
    const float nearPlane = camera.transform->Position().z + camera.nearClip;
    // A layer named is one that the scene keeps still, its colour too, even where that is see-through (a lamp's
    // glow); what is found under the roots may fade as it comes and goes, and draws itself meanwhile.
    const auto named = [&](const Ref<Renderer>& layer) { return std::ranges::find(layers, layer) != layers.end(); };
    if (found.empty() || !std::ranges::all_of(found, [&](const Ref<Renderer>& layer) {
            return (layer->color.a >= 1 || named(layer)) && layer->maskInteraction == MaskInteraction::None &&
                   (camera.orthographic || layer->WorldBounds().Min().z > nearPlane);
        })) {
        return false;
    }
    // The view starts from the picture, so what the layers would cover must not be drawn before them, and no solid
    // mesh may lie behind them.
    std::unordered_set<const Renderer*> isLayer;
    for (const Ref<Renderer>& layer : found)
        isLayer.insert(layer.Get());
    const std::optional<std::pair<SortKey, SortKey>> range = SeeThroughRange(found);
    float nearest = Math::INFINITE;
    for (const Ref<Renderer>& layer : found)
        nearest = std::min(nearest, layer->WorldBounds().Min().z);
    const Frustum view = camera.ViewFrustum();
    // The order is cheap to look at, and a box sure to hold the bounds decides most of the rest: the bounds of a
    // posed figure are those of its whole mesh, skinned.
    return std::ranges::none_of(Renderer::All(), [&](const Renderer* renderer) {
        if (isLayer.contains(renderer) || dynamic_cast<const StillBackdropPatches*>(renderer) ||
            !camera.cullingMask.Contains(renderer->sceneObject->layer)) {
            return false;
        }
        const bool solid = IsSolid(*renderer);
        if (!solid && !(range && KeyOf(*renderer) < range->first)) return false;
        const Bounds outer = renderer->OuterWorldBounds();
        if (!view.Touches(outer) || (solid && outer.Max().z <= nearest)) return false;
        const Bounds bounds = renderer->WorldBounds();
        return view.Touches(bounds) && (!solid || bounds.Max().z > nearest);
    });
}

DrawingLook StillBackdrop::ViewLook(const Camera& camera) {
    const Vec2 eye(camera.transform->Position());
    DrawingLook look;
    const Rect pixels = camera.PixelRect();
    look.Add({pixels.width, pixels.height, eye.x, eye.y, camera.transform->Position().z,
              camera.orthographic ? 1.0f : 0.0f, camera.orthographicSize, camera.fieldOfView, camera.nearClip,
              camera.farClip});
    look.AddId(camera.cullingMask.bits);
    look.Add(camera.backgroundColor);
    return look;
}

DrawingLook StillBackdrop::LookThrough(const Camera& camera, std::span<const Ref<Renderer>> found) const {
    DrawingLook look = ViewLook(camera);
    // Taken on every frame that may be drawn, and mostly as long as the last.
    if (lastLook) {
        look.numbers.reserve(lastLook->numbers.size());
        look.ids.reserve(lastLook->ids.size());
    }
    for (const Ref<Renderer>& layer : found) {
        look.AddId(layer.Get());
        look.AddDrawing(*layer, camera);
    }
    return look;
}

std::vector<std::pair<DrawingLook, Rect>> StillBackdrop::LayerLooks(const Camera& camera,
                                                                    std::span<const Ref<Renderer>> found) const {
    std::vector<std::pair<DrawingLook, Rect>> looks;
    const Frustum view = camera.ViewFrustum();
    for (const Ref<Renderer>& layer : found) {
        DrawingLook look;
        look.AddDrawing(*layer, camera);
        const Bounds bounds = layer->WorldBounds();
        const float planeZ = layer->transform->Position().z;
        const PixelsOnPlane plane(camera, planeZ);
        // Two pixels more, for what the filtered reads of its picture reach.
        const PixelBox box = view.Touches(bounds) ? plane.Covered(OntoPlane(camera, bounds, planeZ), 2) : PixelBox{};
        const Rect pixels = box.IsEmpty() ? Rect{} : Rect::FromMinMax(Vec2(box.min), Vec2(box.max));
        looks.emplace_back(std::move(look), pixels);
    }
    return looks;
}

DrawingLook StillBackdrop::SteadyLook(const Camera& camera, std::span<const Ref<Renderer>> found) const {
    DrawingLook look;
    const Rect pixels = camera.PixelRect();
    const Vec3 eye = camera.transform->Position();
    look.Add({pixels.width, pixels.height, eye.z, camera.orthographic ? 1.0f : 0.0f, camera.orthographicSize,
              camera.fieldOfView, camera.nearClip, camera.farClip});
    look.AddId(camera.cullingMask.bits);
    look.Add(camera.backgroundColor);
    for (const Ref<Renderer>& layer : found) {
        look.AddId(layer.Get());
        // Where a slide may take up a change of the texture's offset, the offset is compared apart.
        look.AddDrawing(*layer, camera, !TextureOffsetOf(*layer));
    }
    return look;
}

std::optional<StillBackdrop::Slide> StillBackdrop::SlideOf(const Camera& camera,
                                                           std::span<const Ref<Renderer>> found) const {
    if (!painted || shownFor.Get() != &camera || paintedOffsets.size() != found.size() ||
        SteadyLook(camera, found) != paintedSteady) {
        return std::nullopt;
    }
    const Vec2 eyeMoved = Vec2(camera.transform->Position()) - paintedEye;
    std::optional<Vec2> moved;
    for (size_t i = 0; i < found.size(); i++) {
        const float planeZ = found[i]->transform->Position().z;
        Vec2 shift = -eyeMoved;
        const std::optional<Vec2> offset = TextureOffsetOf(*found[i]);
        if (offset != paintedOffsets[i]) {
            if (!offset || !paintedOffsets[i] || !CoversView(camera, *found[i], planeZ)) return std::nullopt;
            const std::optional<Vec2> slid =
                TextureSlide(static_cast<const MeshRenderer&>(*found[i]), *offset - *paintedOffsets[i]);
            if (!slid) return std::nullopt;
            shift += *slid;
        }
        // In a perspective view, a plane moves the fewer pixels the farther it lies.
        const Vec2 pixels = shift / PixelsOnPlane(camera, planeZ).pixel;
        if (moved && glm::any(glm::greaterThan(glm::abs(pixels - *moved), Vec2(SLIDE_TOLERANCE / 2))))
            return std::nullopt;
        if (!moved) moved = pixels;
    }
    if (!moved) return std::nullopt;
    const Vec2 total = *moved + paintedResidual;
    const Vec2 whole = glm::round(total);
    const Vec2 size = camera.PixelRect().Size();
    if (glm::any(glm::greaterThan(glm::abs(total - whole), Vec2(SLIDE_TOLERANCE))) ||
        glm::any(glm::greaterThanEqual(glm::abs(whole), size))) {
        return std::nullopt;
    }
    return Slide{glm::ivec2(whole), total - whole};
}

void StillBackdrop::NotePainted(const Camera& camera, std::span<const Ref<Renderer>> found, DrawingLook look,
                                Vec2 residual) {
    showing = look;
    painted = std::move(look);
    paintedView = ViewLook(camera);
    paintedLayers.clear();
    for (const Ref<Renderer>& layer : found)
        paintedLayers.push_back(layer.Get());
    paintedLayerLooks = LayerLooks(camera, found);
    paintedSteady = SteadyLook(camera, found);
    paintedEye = Vec2(camera.transform->Position());
    paintedOffsets.clear();
    for (const Ref<Renderer>& layer : found)
        paintedOffsets.push_back(TextureOffsetOf(*layer));
    paintedResidual = residual;
}

std::vector<Rect> StillBackdrop::ChangedParts(const Camera& camera, std::span<const Ref<Renderer>> found) const {
    if (!painted || shownFor.Get() != &camera || paintedLayers.size() != found.size() ||
        ViewLook(camera) != paintedView)
        return {};
    for (size_t i = 0; i < found.size(); i++)
        if (found[i].Get() != paintedLayers[i]) return {};
    const std::vector<std::pair<DrawingLook, Rect>> looks = LayerLooks(camera, found);
    std::vector<PixelBox> changed;
    for (size_t i = 0; i < looks.size(); i++) {
        if (looks[i].first == paintedLayerLooks[i].first) continue;
        for (const Rect& pixels : {paintedLayerLooks[i].second, looks[i].second})
            if (pixels.width > 0 && pixels.height > 0)
                changed.push_back({glm::ivec2(pixels.Min()), glm::ivec2(pixels.Max())});
    }
    std::vector<Rect> parts;
    float area = 0;
    for (const PixelBox& box : Disjoint(changed)) {
        parts.push_back(Rect::FromMinMax(Vec2(box.min), Vec2(box.max)));
        area += parts.back().width * parts.back().height;
    }
    // Parts that cover most of the view cost as much as the whole.
    const Rect view = camera.PixelRect();
    if (parts.empty() || area > 0.75f * view.width * view.height) return {};
    return parts;
}

void StillBackdrop::PlacePatches(std::span<const Ref<Renderer>> found) {
    const std::optional<std::pair<SortKey, SortKey>> range = SeeThroughRange(found);
    first = nullptr;
    for (const Ref<Renderer>& layer : found) {
        Ref<StillBackdropPatches> patches;
        for (const Ref<StillBackdropPatches>& own : layer->sceneObject->GetComponents<StillBackdropPatches>())
            if (own->layer == layer) patches = own;
        if (!patches) {
            patches = layer->sceneObject->AddComponent<StillBackdropPatches>();
            patches->backdrop = this;
            patches->layer = layer;
        }
        // A solid mesh is drawn before everything see-through, and so are its patches.
        patches->SortRightAfter(*layer);
        if (IsSolid(*layer) && range) {
            patches->sortingLayer = range->first.layer;
            patches->sortingOrder = range->first.order - 1;
        }
        const auto drawnBefore = [&](const Renderer& a, const Renderer& b) {
            if (IsSolid(a) != IsSolid(b)) return IsSolid(a);
            if (KeyOf(a) != KeyOf(b)) return KeyOf(a) < KeyOf(b);
            return a.transform->Position().z > b.transform->Position().z;
        };
        if (!first || drawnBefore(*layer, *first)) first = layer.Get();
    }
}

void StillBackdrop::PreparePainting(Camera& camera, std::span<const Ref<Renderer>> found, std::vector<Rect> parts,
                                    std::optional<glm::ivec2> slide) {
    const Rect pixels = camera.PixelRect();
    const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
    // A picture is moved into the other one, which shows it from then on.
    if (slide) std::swap(target, spare);
    if (!target || target->Width() != width || target->Height() != height) {
        target = RenderTexture::Create(width, height);
        if (!slide) parts.clear();
    }
    if (slide) {
        painter->startsFromMoved = Camera::MovedPicture{spare, *slide};
        moves++;
    }

    // A painting not drawn yet, as when no frame was drawn since, is added to; one of the whole stays whole.
    if (pending && painter->partsToDraw.empty()) parts.clear();
    if (pending && !parts.empty()) parts.insert(parts.end(), painter->partsToDraw.begin(), painter->partsToDraw.end());

    shownLayers.assign(found.begin(), found.end());
    shown.clear();
    for (const Ref<Renderer>& layer : found)
        shown.insert(layer.Get());
    Camera& own = *painter;
    own.targetTexture = target;
    own.partsToDraw = std::move(parts);
    own.ViewAs(camera);
    own.fixedAspect.reset();
    own.cullingMask = camera.cullingMask;
    own.draws = [this](const Renderer& renderer) { return shown.contains(&renderer); };

    // The picture is the view's whole, pixel for pixel.
    camera.stillBackground = target;
    camera.stillBackgroundMoved = glm::ivec2(0);
    shownMoved = glm::ivec2(0);
    strips.clear();
    boxesFrame = -1;
    camera.draws = [this](const Renderer& renderer) { return !shown.contains(&renderer); };
    shownFor = &camera;
    paintings++;
    pending = true;
    // It paints just before the next frame is drawn, and only then.
    own.SetEnabled(true);
}

bool StillBackdrop::ShowsMoved(Camera& camera, std::span<const Ref<Renderer>> found, glm::ivec2 by) {
    if (!target || !camera.stillBackground) return false;
    const Vec2 size = camera.PixelRect().Size();
    float area = 0;
    std::vector<Rect> uncovered = UncoveredBy(by, size);
    for (const Rect& strip : uncovered)
        area += strip.width * strip.height;
    if (area > MOST_STRIPS_SHARE * size.x * size.y || !StripsShowOneSolidAtMost(camera, found, uncovered)) return false;
    if (by != shownMoved) movesShown++;
    shownMoved = by;
    camera.stillBackgroundMoved = by;
    strips = std::move(uncovered);
    boxesFrame = -1;
    return true;
}

bool StillBackdrop::MovesOn(const Camera& camera, glm::ivec2 by) {
    Camera::MovedPicture& moved = *painter->startsFromMoved;
    const glm::ivec2 total = moved.by + by;
    // Moved back to where it was painted, it would be drawn whole: the picture it starts from is painted anew.
    if (total == glm::ivec2(0)) return false;
    const Vec2 size = camera.PixelRect().Size();
    const Rect view = Rect::FromMinMax({0, 0}, size);
    // What was still to be painted anew moves along with the picture; what it leaves, the strips of the whole move.
    std::vector<Rect> parts = UncoveredBy(total, size);
    for (const Rect& part : painter->partsToDraw) {
        const Rect there = view.Intersection({part.x + by.x, part.y + by.y, part.width, part.height});
        if (there.width > 0 && there.height > 0) parts.push_back(there);
    }
    moved.by = total;
    painter->partsToDraw = std::move(parts);
    painter->transform->SetPosition(camera.transform->Position());
    return true;
}

void StillBackdrop::EndPainting() {
    pending = false;
    painter->SetEnabled(false);
}

std::vector<Rect> StillBackdrop::BoxesBetweenLayers(const Camera& camera, const Renderer& layer) const {
    if (!shownFor || &camera != shownFor.Get() || shown.empty()) return {};
    const float planeZ = layer.transform->Position().z;
    const bool solid = IsSolid(layer);
    const SortKey layerKey = KeyOf(layer);
    const std::tuple<float, bool, SortingLayer, int> wanted{planeZ, solid, layerKey.layer, layerKey.order};
    if (boxesFrame == Time::frameCount && boxesFor == wanted) return boxes;
    if (boxesFrame != Time::frameCount) bandsOf.clear();
    boxesFrame = Time::frameCount;
    boxesFor = wanted;
    boxes.clear();
    stripBoxes.clear();
    const PixelsOnPlane plane(camera, planeZ);
    const auto toBox = [](const Rect& pixels) { return PixelBox{glm::ivec2(pixels.Min()), glm::ivec2(pixels.Max())}; };
    std::vector<PixelBox> parts;
    for (const Rect& pixels : PixelsBetweenLayers(camera, layer))
        parts.push_back(toBox(pixels));
    // On whole pixels, so that a patch clipped to its box and one cut to it cover the same ones, and boxes side by
    // side never both take a pixel between them.
    for (const PixelBox& box : parts)
        boxes.push_back(plane.InWorld(box));
    // The strips apart from those boxes, where the layer is drawn again already.
    std::vector<PixelBox> uncovered, outside;
    for (const Rect& strip : strips)
        uncovered.push_back(toBox(strip));
    for (const PixelBox& part : parts) {
        outside.clear();
        for (const PixelBox& strip : uncovered)
            AddOutside(strip, part, outside);
        std::swap(uncovered, outside);
    }
    for (const PixelBox& strip : uncovered)
        stripBoxes.push_back(plane.InWorld(strip));
    return boxes;
}

std::vector<Rect> StillBackdrop::StripsUncovered(const Camera& camera, const Renderer& layer) const {
    if (strips.empty()) return {};
    BoxesBetweenLayers(camera, layer);
    return stripBoxes;
}

std::vector<Rect> StillBackdrop::PixelsBetweenLayers(const Camera& camera, const Renderer& layer) const {
    const float planeZ = layer.transform->Position().z;
    const bool solid = IsSolid(layer);
    const SortKey layerKey = KeyOf(layer);
    const std::optional<std::pair<SortKey, SortKey>> range = SeeThroughRange(shownLayers);
    if (!range) return {};
    const PixelsOnPlane plane(camera, planeZ);
    const Frustum view = camera.ViewFrustum();
    std::vector<PixelBox> pixelBoxes, covers, bands;
    const auto add = [&](const Bounds& bounds) {
        if (view.Touches(bounds)) pixelBoxes.push_back(plane.Covered(OntoPlane(camera, bounds, planeZ), 2));
    };
    for (const Renderer* renderer : Renderer::All()) {
        const SortKey key = KeyOf(*renderer);
        if (shown.contains(renderer) || IsSolid(*renderer) || key < range->first || key > range->second ||
            dynamic_cast<const StillBackdropPatches*>(renderer) || IsDrawnElsewhere(*renderer, camera) ||
            !camera.cullingMask.Contains(renderer->sceneObject->layer)) {
            continue;
        }
        // Stars lie scattered over the sky: the box of each is a speck, the box of all of them half the screen.
        const auto* particles = dynamic_cast<const ParticleSystem*>(renderer);
        // Islands on a horizon fill only a little of their picture's wide box. A picture's silhouette is found when
        // it is first drawn, which may be after some layers' patches in a frame: all keep what the first found.
        const auto [known, unseen] = bandsOf.try_emplace(renderer);
        if (unseen && !particles) known->second = ShownBands(*renderer);
        const std::optional<std::vector<Bounds>>& shownBands = known->second;
        if (particles && particles->ParticleCount() <= MOST_PARTICLE_BOXES) {
            std::ranges::for_each(particles->ParticleBounds(), add);
        } else if (shownBands && view.Touches(renderer->WorldBounds())) {
            bands.clear();
            for (const Bounds& band : *shownBands)
                if (view.Touches(band)) bands.push_back(plane.Covered(OntoPlane(camera, band, planeZ), 2));
            JoinNeighbours(bands);
            pixelBoxes.insert(pixelBoxes.end(), bands.begin(), bands.end());
        } else {
            add(renderer->WorldBounds());
        }
        // Open water drawn after the layer hides it: there the layer need not be drawn again.
        if (solid || key > layerKey) {
            if (const std::optional<PixelBox> cover = OpaqueCover(camera, *renderer, plane, planeZ))
                covers.push_back(*cover);
        }
    }
    std::vector<PixelBox> parts = Disjoint(pixelBoxes), outside;
    for (const PixelBox& cover : covers) {
        outside.clear();
        for (const PixelBox& part : parts)
            AddOutside(part, cover, outside);
        std::swap(parts, outside);
    }
    std::vector<Rect> pixels;
    for (const PixelBox& box : parts)
        pixels.push_back(Rect::FromMinMax(Vec2(box.min), Vec2(box.max)));
    return pixels;
}

void StillBackdropPatches::Describe(Description<StillBackdropPatches>& d) {
    d.Base<Renderer>();
}

Bounds StillBackdropPatches::LocalBounds() const {
    return layer ? layer->WorldBounds().Transformed(transform->WorldToLocal()) : Bounds{};
}

void StillBackdropPatches::Draw(Painter& painter) {
    // What the probe sees of the view is the layers themselves, wherever the picture shows them: the patches only put
    // back what the layers show, so what changes where they lie is what lies between the layers, which it sees too.
    if (dynamic_cast<const TracingPainter*>(&painter)) return;
    const Camera* camera = painter.CurrentCamera();
    if (!backdrop || !layer || !camera || !backdrop->Shows(*layer)) return;
    const float z = layer->transform->Position().z;
    DrawStrips(painter, *camera, z);
    const std::vector<Rect> boxes = backdrop->BoxesBetweenLayers(*camera, *layer);
    if (boxes.empty()) return;
    if (backdrop->FirstShown() == layer.Get()) {
        // Under the first layer there is only the view's colour, where the picture shows all of them; a solid mesh
        // in front, drawn before, stays in front. A layer of opaque colour leaves nothing of it.
        const PixelsOnPlane plane(*camera, z);
        const std::optional<PixelBox> cover = OpaqueCover(*camera, *layer, plane, z);
        std::vector<PixelBox> outside;
        for (const Rect& box : boxes) {
            const PixelBox pixels{glm::ivec2(glm::round((box.Min() - plane.corner) / plane.pixel)),
                                  glm::ivec2(glm::round((box.Max() - plane.corner) / plane.pixel))};
            if (cover)
                AddOutside(pixels, *cover, outside);
            else
                outside.push_back(pixels);
        }
        std::vector<Vertex> corners;
        for (const PixelBox& part : outside) {
            const Rect box = plane.InWorld(part);
            corners.insert(corners.end(), {{Vec3(box.Min(), z), {0, 0}},
                                           {Vec3(box.x, box.Max().y, z), {0, 1}},
                                           {Vec3(box.Max(), z), {1, 1}},
                                           {Vec3(box.Max().x, box.y, z), {1, 0}}});
        }
        if (!corners.empty())
            painter.DrawQuads({.blend = BlendMode::Opaque}, Mat4(1), corners, camera->backgroundColor);
    }
    if (IsPlainSprite(*layer) && CutsUpright(static_cast<const SpriteRenderer&>(*layer), *camera, z)) {
        const auto& sprite = static_cast<const SpriteRenderer&>(*layer);
        const Patches patches = PatchesOf(sprite, boxes);
        const Brush brush = FlatBrush(sprite.sprite->texture.get());
        if (!patches.opaque.empty()) {
            Brush opaque = brush;
            opaque.opaqueTexels = true;
            painter.DrawQuads(opaque, Mat4(1), patches.opaque, sprite.color);
        }
        if (!patches.blended.empty()) painter.DrawQuads(brush, Mat4(1), patches.blended, sprite.color);
        return;
    }
    const Rect covered = Covered();
    for (const Rect& box : boxes) {
        if (!box.Overlaps(covered)) continue;
        painter.PushClip(box, glm::translate(Mat4(1), Vec3(0, 0, z)));
        layer->Trace(painter);
        painter.PopClip();
    }
}

void StillBackdropPatches::DrawStrips(Painter& painter, const Camera& camera, float z) {
    const std::vector<Rect> strips = backdrop->StripsUncovered(camera, *layer);
    if (strips.empty()) return;
    // Drawn as the painter would paint them into the picture: on the view's colour, each layer whole within them.
    if (backdrop->FirstShown() == layer.Get()) {
        std::vector<Vertex> corners;
        for (const Rect& box : strips) {
            corners.insert(corners.end(), {{Vec3(box.Min(), z), {0, 0}},
                                           {Vec3(box.x, box.Max().y, z), {0, 1}},
                                           {Vec3(box.Max(), z), {1, 1}},
                                           {Vec3(box.Max().x, box.y, z), {1, 0}}});
        }
        painter.DrawQuads({.blend = BlendMode::Opaque, .depthTest = false}, Mat4(1), corners, camera.backgroundColor);
    }
    const Rect covered = Covered();
    WithoutDepth flat(painter);
    for (const Rect& box : strips) {
        if (!box.Overlaps(covered)) continue;
        painter.PushClip(box, glm::translate(Mat4(1), Vec3(0, 0, z)));
        layer->Trace(flat);
        painter.PopClip();
    }
}

Rect StillBackdropPatches::Covered() const {
    const Bounds reach = layer->WorldBounds();
    return Rect::FromMinMax(Vec2(reach.Min()), Vec2(reach.Max()));
}

}
