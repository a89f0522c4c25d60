#include "ui/visuals/scenery/StillBackdrop.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <ranges>

namespace WendraGame {

namespace {

/// The object layer that the layers lie on while they are painted, and that nothing else uses.
int PaintedLayer() {
    static const int layer = Layers::Index("Still Backdrop");
    return layer;
}

bool LooksStraightAlongZ(const Transform& transform) {
    const Quat rotation = transform.Rotation();
    return std::abs(rotation.w) > 1 - 1e-6f;
}

/// Joins boxes that overlap, so that no pixel is drawn twice.
std::vector<Rect> Disjoint(std::vector<Rect> boxes) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; i++) {
            for (size_t j = i + 1; j < boxes.size() && !joined; j++) {
                if (!boxes[i].Overlaps(boxes[j])) continue;
                boxes[i] = Rect::FromMinMax(glm::min(boxes[i].Min(), boxes[j].Min()),
                                            glm::max(boxes[i].Max(), boxes[j].Max()));
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
    return boxes;
}

void Add(std::vector<float>& numbers, std::initializer_list<float> values) {
    numbers.insert(numbers.end(), values);
}

void AddColor(std::vector<float>& numbers, const Color& color) {
    Add(numbers, {color.r, color.g, color.b, color.a});
}

/// Beyond this many particles in one system, its one box is cheaper to draw in than theirs.
constexpr int MOST_PARTICLE_BOXES = 64;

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
    d.Field("painter", &StillBackdrop::painter);
}

void StillBackdrop::OnEnable() {
    if (!painter) return;
    for (const Ref<SpriteRenderer>& layer : layers) {
        if (!layer) continue;
        const Ref<StillBackdropPatches> patches = layer->sceneObject->GetOrAddComponent<StillBackdropPatches>();
        patches->backdrop = this;
        patches->layer = layer;
        patches->sortingLayer = layer->sortingLayer;
        patches->sortingOrder = layer->sortingOrder;
    }
    painter->beforeRender.Add(this, &StillBackdrop::BeginPainting);
    painter->afterRender.Add(this, &StillBackdrop::EndPainting);
}

void StillBackdrop::OnDisable() {
    if (!painter) return;
    painter->beforeRender.RemoveAll(this);
    painter->afterRender.RemoveAll(this);
    painter->SetEnabled(false);
    ShowLayers(true);
    painted.reset();
    StopStanding();
    target.reset();
}

void StillBackdrop::StopStanding() {
    if (shownFor) shownFor->stillBackground = nullptr;
    shownFor = nullptr;
}

void StillBackdrop::OnLateUpdate() {
    if (!painter) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !CanStandFor(*camera)) {
        if (painted) ShowLayers(true);
        painted.reset();
        StopStanding();
        return;
    }
    Look look = LookThrough(*camera);
    if (painted == look && shownFor == camera) return;
    if (shownFor != camera) StopStanding();
    PreparePainting(*camera);
    painted = std::move(look);
    shownFor = camera;
}

bool StillBackdrop::CanStandFor(const Camera& camera) const {
    const Rect pixels = camera.PixelRect();
    if (!camera.orthographic || pixels.width < 1 || pixels.height < 1 || camera.rect != Rect{0, 0, 1, 1} ||
        camera.fixedAspect || camera.clear != CameraClear::Color || camera.backgroundColor.a < 1 ||
        !LooksStraightAlongZ(*camera.transform)) {
        return false;
    }
    if (layers.empty() || !std::ranges::all_of(layers, [](const Ref<SpriteRenderer>& layer) {
            return layer && layer->color.a >= 1 && layer->maskInteraction == MaskInteraction::None &&
                   LooksStraightAlongZ(*layer->transform);
        })) {
        return false;
    }
    // The view starts from the picture, so what the layers would cover must not be drawn before them.
    const SortingLayer sortingLayer = layers.front()->sortingLayer;
    const int lowest = std::ranges::min(
        layers | std::views::transform([](const Ref<SpriteRenderer>& layer) { return layer->sortingOrder; }));
    const Frustum view = camera.ViewFrustum();
    return std::ranges::none_of(Renderer::All(), [&](const Renderer* renderer) {
        const bool before = renderer->sortingLayer < sortingLayer ||
                            (renderer->sortingLayer == sortingLayer && renderer->sortingOrder < lowest);
        return before && renderer->Queue() > RenderQueue::LAST_OPAQUE &&
               camera.cullingMask.Contains(renderer->sceneObject->layer) && view.Touches(renderer->WorldBounds());
    });
}

StillBackdrop::Look StillBackdrop::LookThrough(const Camera& camera) const {
    Look look;
    std::vector<float>& numbers = look.numbers;
    const Rect pixels = camera.PixelRect();
    const Vec3 eye = camera.transform->Position();
    Add(numbers, {pixels.width, pixels.height, eye.x, eye.y, eye.z, camera.orthographic ? 1.0f : 0.0f,
                  camera.orthographicSize, camera.fieldOfView, camera.nearClip, camera.farClip});
    AddColor(numbers, camera.backgroundColor);
    for (const Ref<SpriteRenderer>& layer : layers) {
        const Mat4& toWorld = layer->transform->LocalToWorld();
        for (int column = 0; column < 4; column++)
            Add(numbers, {toWorld[column].x, toWorld[column].y, toWorld[column].z, toWorld[column].w});
        AddColor(numbers, layer->color);
        Add(numbers, {layer->sceneObject->ActiveInHierarchy() ? 1.0f : 0.0f, layer->size.x, layer->size.y,
                      layer->flipX ? 1.0f : 0.0f, layer->flipY ? 1.0f : 0.0f, static_cast<float>(layer->drawMode),
                      layer->detailScale, static_cast<float>(layer->sortingOrder)});
        look.pictures.push_back(layer->sprite.get());
        if (const Sprite* sprite = layer->sprite.get()) {
            look.pictures.push_back(sprite->texture.get());
            Add(numbers, {sprite->rect.x, sprite->rect.y, sprite->rect.width, sprite->rect.height, sprite->pivot.x,
                          sprite->pivot.y, sprite->pixelsPerUnit});
        }
    }
    return look;
}

void StillBackdrop::PreparePainting(Camera& camera) {
    const Rect pixels = camera.PixelRect();
    const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
    if (!target || target->Width() != width || target->Height() != height)
        target = RenderTexture::Create(width, height);

    Camera& own = *painter;
    own.targetTexture = target;
    own.ViewAs(camera);
    own.fixedAspect.reset();
    own.cullingMask = LayerMask::Only(PaintedLayer());

    // The picture is the view's whole, pixel for pixel.
    camera.stillBackground = target;
    ShowLayers(false);
    // It paints just before the next frame is drawn, and only then.
    own.SetEnabled(true);
}

void StillBackdrop::BeginPainting() {
    layerOfObjects.clear();
    for (const Ref<SpriteRenderer>& layer : layers) {
        layerOfObjects.push_back(layer->sceneObject->layer);
        layer->sceneObject->layer = PaintedLayer();
        layer->SetEnabled(true);
    }
}

void StillBackdrop::EndPainting() {
    for (size_t i = 0; i < layers.size() && i < layerOfObjects.size(); i++) {
        layers[i]->sceneObject->layer = layerOfObjects[i];
        layers[i]->SetEnabled(false);
    }
    painter->SetEnabled(false);
}

void StillBackdrop::ShowLayers(bool shown) {
    for (const Ref<SpriteRenderer>& layer : layers)
        if (layer) layer->SetEnabled(shown);
}

std::vector<Rect> StillBackdrop::BoxesBetweenLayers(const Camera& camera) const {
    if (!shownFor || &camera != shownFor.Get() || layers.empty()) return {};
    const SortingLayer sortingLayer = layers.front()->sortingLayer;
    const auto [lowest, highest] = std::ranges::minmax(
        layers | std::views::transform([](const Ref<SpriteRenderer>& layer) { return layer->sortingOrder; }));
    const Vec2 margin(4 * camera.orthographicSize / camera.PixelRect().height);
    const Frustum view = camera.ViewFrustum();
    std::vector<Rect> boxes;
    const auto add = [&](const Bounds& bounds) {
        if (view.Touches(bounds))
            boxes.push_back(Rect::FromMinMax(Vec2(bounds.Min()) - margin, Vec2(bounds.Max()) + margin));
    };
    for (const Renderer* renderer : Renderer::All()) {
        if (renderer->sortingLayer != sortingLayer || renderer->sortingOrder <= lowest ||
            renderer->sortingOrder >= highest || !camera.cullingMask.Contains(renderer->sceneObject->layer)) {
            continue;
        }
        // Stars lie scattered over the sky: the box of each is a speck, the box of all of them half the screen.
        const auto* particles = dynamic_cast<const ParticleSystem*>(renderer);
        if (particles && particles->ParticleCount() <= MOST_PARTICLE_BOXES)
            std::ranges::for_each(particles->ParticleBounds(), add);
        else
            add(renderer->WorldBounds());
    }
    return Disjoint(std::move(boxes));
}

void StillBackdropPatches::Describe(Description<StillBackdropPatches>& d) {
    d.Base<Renderer>();
}

Bounds StillBackdropPatches::LocalBounds() const {
    return layer ? layer->LocalBounds() : Bounds{};
}

void StillBackdropPatches::Draw(Painter& painter) {
    const Camera* camera = painter.CurrentCamera();
    if (!backdrop || !layer || !camera || !layer->sprite || !layer->sprite->texture) return;
    const std::vector<Rect> boxes = backdrop->BoxesBetweenLayers(*camera);
    if (boxes.empty()) return;
    const Patches patches = PatchesOf(*layer, boxes);
    const Brush brush = FlatBrush(layer->sprite->texture.get());
    if (!patches.opaque.empty()) {
        Brush opaque = brush;
        opaque.opaqueTexels = true;
        painter.DrawQuads(opaque, Mat4(1), patches.opaque, layer->color);
    }
    if (!patches.blended.empty()) painter.DrawQuads(brush, Mat4(1), patches.blended, layer->color);
}

}
