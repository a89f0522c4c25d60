#include "ui/visuals/scenery/TravellingBackdrop.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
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

/// The object layer that layers lie on while they are painted into a picture, which only painters see.
int PaintedLayer() {
    static const int layer = Layers::Index("Still Backdrop");
    return layer;
}

bool IsPlainSprite(const Ref<SpriteRenderer>& layer) {
    return layer && layer->sprite && layer->sprite->texture && layer->maskInteraction == MaskInteraction::None;
}

/// Finds whether a renderer draws anything at all, without drawing it: a camera's canvas that only lays out sprites
/// draws nothing itself, wherever it sorts.
class DrawsAnything final : public Painter {
public:
    explicit DrawsAnything(const Camera& camera) : camera(camera) {}

    const Camera* CurrentCamera() const override { return &camera; }
    Vec2 Size() const override { return camera.PixelRect().Size(); }
    void DrawTriangles(const Brush&, const Mat4&, std::span<const Vertex>, std::span<const std::uint32_t> indices,
                       Color) override {
        draws = draws || !indices.empty();
    }
    void DrawQuads(const Brush&, const Mat4&, std::span<const Vertex> corners, Color, std::uint64_t) override {
        draws = draws || !corners.empty();
    }
    void DrawMesh(const MeshDrawing&) override { draws = true; }
    void PushClip(const Rect&, const Mat4&) override {}
    void PopClip() override {}
    void PushMask(const Brush&, const Mat4&, std::span<const Vertex>) override {}
    void PopMask() override {}

    bool draws = false;

private:
    const Camera& camera;
};

bool Draws(Renderer& renderer, const Camera& camera) {
    DrawsAnything painter(camera);
    renderer.Trace(painter);
    return painter.draws;
}

/// Where a layer lies from the camera, in steps far finer than a pixel of any view: a layer that goes along with the
/// camera lies there give or take the last bit of the difference between two large, equal moves.
Vec3 FromEyeInSteps(Vec3 fromEye) {
    constexpr float STEPS_A_UNIT = 4096;
    return glm::round(fromEye * STEPS_A_UNIT) / STEPS_A_UNIT;
}

}

WENDRA_COMPONENT(TravellingBackdrop);

void TravellingBackdrop::Describe(Description<TravellingBackdrop>& d) {
    d.Field("view", &TravellingBackdrop::view);
    d.Field("layers", &TravellingBackdrop::layers);
    d.Field("painter", &TravellingBackdrop::painter);
}

void TravellingBackdrop::OnEnable() {
    if (!painter) return;
    painter->beforeRender.Add(this, &TravellingBackdrop::BeginPainting);
    painter->afterRender.Add(this, &TravellingBackdrop::EndPainting);
    Engine::framePreparing.Add(this, &TravellingBackdrop::LookAtLayers);
}

void TravellingBackdrop::OnDisable() {
    Engine::framePreparing.RemoveAll(this);
    if (!painter) return;
    painter->beforeRender.RemoveAll(this);
    painter->afterRender.RemoveAll(this);
    painter->SetEnabled(false);
    StandAside();
    seen.reset();
    target.reset();
}

Ref<Camera> TravellingBackdrop::ViewCamera() const {
    return view ? view : Camera::Main();
}

std::shared_ptr<const RenderTexture> TravellingBackdrop::PictureFor(const Camera& camera) const {
    return painted && shownFor.Get() == &camera ? target : nullptr;
}

void TravellingBackdrop::LookAtLayers() {
    if (!painter) return;
    const Ref<Camera> camera = ViewCamera();
    if (!camera || !CanStandFor(*camera)) {
        StandAside();
        seen.reset();
        return;
    }
    DrawingLook look = LookThrough(*camera);
    if (painted == look && shownFor == camera) return;
    if (seen != look) {
        StandAside();
        seen = std::move(look);
        return;
    }
    if (shownFor != camera) StandAside();
    Paint(*camera);
    painted = std::move(look);
    seen.reset();
}

bool TravellingBackdrop::CanStandFor(const Camera& camera) const {
    const Rect pixels = camera.PixelRect();
    if (!camera.Enabled() || !camera.sceneObject->ActiveInHierarchy() || camera.targetTexture || pixels.width < 1 ||
        pixels.height < 1 || camera.rect != Rect{0, 0, 1, 1} || camera.fixedAspect ||
        camera.clear != CameraClear::Color || camera.backgroundColor.a < 1) {
        return false;
    }
    if (layers.empty() || !std::ranges::all_of(layers, IsPlainSprite)) return false;
    // The view starts from the picture, so nothing that sorts before the highest layer may be drawn in it but the
    // layers: the picture would cover what lies below them, and could not put anything between them.
    const SortingLayer sortingLayer = layers.front()->sortingLayer;
    const int highest = std::ranges::max(
        layers | std::views::transform([](const Ref<SpriteRenderer>& layer) { return layer->sortingOrder; }));
    const Frustum frustum = camera.ViewFrustum();
    return std::ranges::none_of(Renderer::All(), [&](Renderer* renderer) {
        const bool before = renderer->sortingLayer < sortingLayer ||
                            (renderer->sortingLayer == sortingLayer && renderer->sortingOrder <= highest);
        const bool isLayer =
            std::ranges::any_of(layers, [&](const Ref<SpriteRenderer>& layer) { return layer.Get() == renderer; });
        return before && !isLayer && renderer->Queue() > RenderQueue::LAST_OPAQUE &&
               camera.cullingMask.Contains(renderer->sceneObject->layer) && frustum.Touches(renderer->WorldBounds()) &&
               Draws(*renderer, camera);
    });
}

DrawingLook TravellingBackdrop::LookThrough(const Camera& camera) const {
    DrawingLook look;
    const Rect pixels = camera.PixelRect();
    const Vec3 eye = camera.transform->Position();
    const Quat turn = camera.transform->Rotation();
    look.Add({pixels.width, pixels.height, turn.x, turn.y, turn.z, turn.w, camera.orthographic ? 1.0f : 0.0f,
              camera.orthographicSize, camera.fieldOfView, camera.nearClip, camera.farClip});
    look.Add(camera.backgroundColor);
    for (const Ref<SpriteRenderer>& layer : layers) {
        const Mat4& toWorld = layer->transform->LocalToWorld();
        for (int column = 0; column < 3; column++)
            look.Add({toWorld[column].x, toWorld[column].y, toWorld[column].z, toWorld[column].w});
        // Where the camera goes along the way does not matter, only where the layer is from it.
        const Vec3 fromEye = FromEyeInSteps(Vec3(toWorld[3]) - eye);
        look.Add({fromEye.x, fromEye.y, fromEye.z});
        look.Add(layer->color);
        look.Add({layer->sceneObject->ActiveInHierarchy() ? 1.0f : 0.0f, layer->size.x, layer->size.y,
                  layer->flipX ? 1.0f : 0.0f, layer->flipY ? 1.0f : 0.0f, static_cast<float>(layer->drawMode),
                  layer->detailScale, static_cast<float>(layer->sortingOrder)});
        const Sprite& sprite = *layer->sprite;
        const Texture& texture = *sprite.texture;
        look.AddId(&sprite);
        look.AddId(texture.Id());
        look.Add({sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height, sprite.pivot.x, sprite.pivot.y,
                  sprite.pixelsPerUnit});
        // A picture drawn from its source at a finer size once it is known how large it shows.
        look.Add({static_cast<float>(texture.Width()), static_cast<float>(texture.Height()),
                  static_cast<float>(texture.Revision())});
    }
    return look;
}

void TravellingBackdrop::Paint(Camera& camera) {
    const Rect pixels = camera.PixelRect();
    const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
    const std::shared_ptr<RenderTexture> before = target;
    if (!target || target->Width() != width || target->Height() != height)
        target = RenderTexture::Create(width, height);

    painter->targetTexture = target;
    painter->cullingMask = LayerMask::Only(PaintedLayer());

    // A picture painted over this one keeps its place until it stands aside, and then gives this one back.
    if (!camera.stillBackground || camera.stillBackground == before) camera.stillBackground = target;
    shownFor = &camera;
    paintings++;
    ShowLayers(false);
    // It paints just before the next frame is drawn, and only then.
    painter->SetEnabled(true);
}

void TravellingBackdrop::BeginPainting() {
    // From where the camera is when the frame is drawn: the layers have gone along with it since.
    if (shownFor) {
        painter->ViewAs(*shownFor);
        painter->fixedAspect.reset();
    }
    layerOfObjects.clear();
    for (const Ref<SpriteRenderer>& layer : layers) {
        layerOfObjects.push_back(layer->sceneObject->layer);
        layer->sceneObject->layer = PaintedLayer();
        layer->SetEnabled(true);
    }
}

void TravellingBackdrop::EndPainting() {
    for (size_t i = 0; i < layers.size() && i < layerOfObjects.size(); i++) {
        layers[i]->sceneObject->layer = layerOfObjects[i];
        layers[i]->SetEnabled(!painted);
    }
    painter->SetEnabled(false);
}

void TravellingBackdrop::StandAside() {
    if (painted) ShowLayers(true);
    painted.reset();
    if (shownFor && shownFor->stillBackground == target) shownFor->stillBackground = nullptr;
    shownFor = nullptr;
}

void TravellingBackdrop::ShowLayers(bool shown) {
    for (const Ref<SpriteRenderer>& layer : layers)
        if (layer) layer->SetEnabled(shown);
}

}
