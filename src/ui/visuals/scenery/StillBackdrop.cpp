#include "ui/visuals/scenery/StillBackdrop.h"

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
    own.transform->SetPosition(camera.transform->Position());
    own.transform->SetRotation(camera.transform->Rotation());
    own.orthographic = camera.orthographic;
    own.orthographicSize = camera.orthographicSize;
    own.fieldOfView = camera.fieldOfView;
    own.nearClip = camera.nearClip;
    own.farClip = camera.farClip;
    own.clear = CameraClear::Color;
    own.backgroundColor = camera.backgroundColor;
    own.rect = Rect{0, 0, 1, 1};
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
    for (const Renderer* renderer : Renderer::All()) {
        if (renderer->sortingLayer != sortingLayer || renderer->sortingOrder <= lowest ||
            renderer->sortingOrder >= highest || !camera.cullingMask.Contains(renderer->sceneObject->layer)) {
            continue;
        }
        const Bounds bounds = renderer->WorldBounds();
        if (view.Touches(bounds))
            boxes.push_back(Rect::FromMinMax(Vec2(bounds.Min()) - margin, Vec2(bounds.Max()) + margin));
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
    const Sprite& sprite = *layer->sprite;
    const Vec2 shown = layer->ShownSize();
    const Mat4& toWorld = layer->transform->LocalToWorld();
    const Vec3 from = Math::MultiplyPoint(toWorld, Vec3(-sprite.pivot * shown, 0));
    const Vec3 to = Math::MultiplyPoint(toWorld, Vec3((1.0f - sprite.pivot) * shown, 0));
    const Rect quad = Rect::FromMinMax(glm::min(Vec2(from), Vec2(to)), glm::max(Vec2(from), Vec2(to)));
    const Rect uv = sprite.UvRect();
    std::vector<Vertex> corners;
    for (const Rect& box : boxes) {
        const Rect part = quad.Intersection(box);
        if (part.width <= 0 || part.height <= 0) continue;
        const Vec2 uvFrom = uv.Min() + uv.Size() * (part.Min() - quad.Min()) / quad.Size();
        const Vec2 uvTo = uv.Min() + uv.Size() * (part.Max() - quad.Min()) / quad.Size();
        corners.insert(corners.end(), {{{part.x, part.y, from.z}, uvFrom},
                                       {{part.x, part.Max().y, from.z}, {uvFrom.x, uvTo.y}},
                                       {{part.Max().x, part.Max().y, from.z}, uvTo},
                                       {{part.Max().x, part.y, from.z}, {uvTo.x, uvFrom.y}}});
    }
    if (!corners.empty()) painter.DrawQuads(FlatBrush(sprite.texture.get()), Mat4(1), corners, layer->color);
}

}
