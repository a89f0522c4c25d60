/*
 * Fits trees of graphics to the screen or a camera's view, draws them in order and passes the
 * pointer on to them. UpdateAll fits the outermost enabled canvases and then lays out their trees.
 * Painting takes two ways, Draw for what a camera shows and DrawOverlays for the rest, and both
 * end in CanvasTree. Inner canvases look up mode, scale and camera at their root whenever asked,
 * so nothing has to be passed down when the root changes.
 */
#include "engine/canvas/Canvas.h"

#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/StillGraphics.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

// In the order of enabling. An entry may have become empty, so the loops check before use.
std::vector<Ref<Canvas>> enabledCanvases;
int enableCount = 0;

// Searches from the parent upwards, so that a canvas never finds itself.
Ref<Canvas> OuterCanvas(const Canvas& canvas) {
    const Ref<SceneObject> parent = canvas.sceneObject->Parent();
    return parent ? parent->GetComponentInParent<Canvas>() : nullptr;
}

Vec2 ViewSize(Ref<Camera> camera) {
    // At least one pixel each way, as the fitting divides by sizes worked out from this.
    return glm::max(camera ? camera->PixelRect().Size() : Vec2(Screen::Width(), Screen::Height()), 1.0f);
}

/// Leaves a transform that is already there untouched, so that what was worked out from it stays valid.
void SetWorldPose(Transform& transform, Vec3 position, Quat rotation, float scale) {
    const Ref<Transform> parent = transform.Parent();
    // The parent's scale is divided out: for a world scale of 2 under a parent scaled by 4, the
    // local scale is 0.5.
    const Vec3 localScale = parent ? scale / parent->WorldScale() : Vec3(scale);
    if (transform.LocalScale() != localScale) transform.SetLocalScale(localScale);
    if (transform.Rotation() != rotation) transform.SetRotation(rotation);
    if (transform.Position() != position) transform.SetPosition(position);
}

}

WENDRA_COMPONENT(Canvas);

void Canvas::Describe(Description<Canvas>& d) {
    d.Base<Renderer>();
    d.Requires<RectTransform>();
    d.Requires<CanvasRaycaster>();
    d.Field("mode", &Canvas::mode);
    d.Field("camera", &Canvas::camera);
    d.Field("planeDistance", &Canvas::planeDistance);
    d.Field("overrideSorting", &Canvas::overrideSorting);
    d.Field("scaling", &Canvas::scaling);
    d.Field("referenceResolution", &Canvas::referenceResolution);
    d.Field("match", &Canvas::match);
    d.Field("pixelScale", &Canvas::pixelScale);
    d.Field("fitted", &Canvas::fitted);
}

void Canvas::OnWired() {
    rectTransform = sceneObject->GetOrAddComponent<RectTransform>();
    sceneObject->GetOrAddComponent<CanvasRaycaster>();
}

void Canvas::OnEnable() {
    Renderer::OnEnable();
    enabledCanvases.emplace_back(this);
    enableNumber = ++enableCount;
    // Fitted at once, so that its size is right before the next UpdateAll.
    FitToScreen();
}

void Canvas::OnDisable() {
    std::erase_if(enabledCanvases, [this](const Ref<Canvas>& canvas) { return !canvas || canvas == this; });
    Renderer::OnDisable();
}

void Canvas::OnParentChanged() {
    // The move may have taken it into another canvas or out of one. A disabled canvas is fitted
    // when it is enabled.
    if (IsActiveAndEnabled()) FitToScreen();
}

void Canvas::UpdateAll() {
    // Goes over a copy, because enabling or disabling a canvas on the way changes the list. Inner
    // canvases are skipped, as they belong to the outer one's tree.
    for (const Ref<Canvas>& canvas : std::vector(enabledCanvases)) {
        if (!canvas || OuterCanvas(*canvas)) continue;
        canvas->FitToScreen();
        if (canvas) Layout::Update(*canvas->sceneObject);
    }
}

void Canvas::FitToScreen() {
    if (OuterCanvas(*this)) {
        // The screen's pose is undone only once, on the first fit inside another canvas; after
        // that the inner canvas keeps whatever place it is given.
        if (!std::exchange(fitted, false)) return;
        transform->SetLocalScale(Math::ONE);
        transform->SetLocalRotation(Math::NO_ROTATION);
        transform->SetLocalPosition(Math::ZERO);
        rectTransform->FillParent();
        return;
    }
    if (mode == CanvasMode::World) return;

    const Ref<Camera> view = ViewCamera();
    const Vec2 pixels = ViewSize(view);
    const Vec2 size = pixels / ScaleFactor();
    fitted = true;
    if (view) {
        const Transform& eye = *view->transform;
        // The scale is the view's height at the plane over the canvas's height in units: a half
        // height of 3.6 and 720 units give 7.2 / 720 = 0.01.
        SetWorldPose(*transform, eye.Position() + eye.Forward() * planeDistance, eye.Rotation(),
                     2 * view->HalfViewSize(planeDistance).y / size.y);
    } else {
        // World units are pixels here: a 1920 by 1080 screen puts it at (960, 540), and a scale of
        // 1.5 spreads 1280 units over the width.
        SetWorldPose(*transform, Vec3(pixels / 2.0f, 0), Math::NO_ROTATION, ScaleFactor());
    }
    if (rectTransform->Size() != size) rectTransform->SetSize(size);
}

const Canvas& Canvas::RootCanvas() const {
    const Ref<Canvas> outer = OuterCanvas(*this);
    return outer ? outer->RootCanvas() : *this;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (root.mode == CanvasMode::World) return 1;
    // A 1920 by 1200 view against 1280 by 720 gives ratios of 1.5 and 1.67. Expand takes 1.5, for
    // a canvas of 1280 by 800; Shrink takes 1.67, for 1152 by 720; Match at 0.5 takes their
    // geometric mean, about 1.58.
    const Vec2 ratio = ViewSize(ViewCamera()) / root.referenceResolution;
    switch (root.scaling) {
    case CanvasScaling::Expand: return std::min(ratio.x, ratio.y);
    case CanvasScaling::Shrink: return std::max(ratio.x, ratio.y);
    case CanvasScaling::Match: return std::pow(ratio.x, 1 - root.match) * std::pow(ratio.y, root.match);
    case CanvasScaling::ConstantPixels: break;
    }
    return root.pixelScale;
}

Ref<Camera> Canvas::ViewCamera() const {
    const Canvas& root = RootCanvas();
    if (root.mode == CanvasMode::Overlay) return {};
    return root.camera ? root.camera : Camera::Main();
}

bool Canvas::SortsItself() const {
    return overrideSorting || !OuterCanvas(*this);
}

bool Canvas::IsShown() const {
    const Ref<Canvas> outer = OuterCanvas(*this);
    // Disabling any canvas above hides this one too, even if it sorts itself.
    return IsActiveAndEnabled() && (!outer || outer->IsShown());
}

bool Canvas::IsOverlay() const {
    // Includes a canvas in camera mode that finds no camera, so it is still drawn, over the whole
    // screen.
    return RootCanvas().mode != CanvasMode::World && !ViewCamera();
}

Raycaster::Rank Canvas::DrawRank() const {
    const Ref<Camera> view = ViewCamera();
    // The last part settles equal sorting. Before a camera it is the negated distance along the
    // view, so a canvas at 10 gives -10 and ranks below one at 5. The eye's own position is left
    // out, as it shifts all canvases of that camera alike.
    return {view ? 1.0f : 2.0f, view ? view->depth : 0, static_cast<float>(sortingLayer),
            static_cast<float>(sortingOrder),
            view ? -glm::dot(transform->Position(), view->transform->Forward()) : static_cast<float>(enableNumber)};
}

Bounds Canvas::LocalBounds() const {
    const Rect box = rectTransform->LocalRect();
    return {Vec3(box.Center(), 0), Vec3(box.Size(), 0)};
}

void Canvas::Draw(Painter& painter) {
    // Overlays are left to DrawOverlays, and inner canvases without their own sorting to the outer
    // tree; otherwise they would be drawn twice.
    if (!SortsItself() || !IsShown() || IsOverlay()) return;
    if (RootCanvas().mode == CanvasMode::World || ViewCamera() == painter.CurrentCamera())
        return CanvasTree::Draw(*this, painter);
    // A still picture of some of its graphics is painted by a camera of its own.
    const StillGraphics* still = StillGraphics::PaintingWith(painter.CurrentCamera());
    if (still && still->OwnCanvas() == this) CanvasTree::Draw(*this, painter, still->sceneObject.Get());
}

void Canvas::DrawOverlays(Painter& painter) {
    std::vector<const Canvas*> overlays;
    for (const Ref<Canvas>& canvas : enabledCanvases)
        if (canvas && canvas->IsOverlay() && canvas->SortsItself() && canvas->IsShown())
            overlays.push_back(canvas.Get());
    // Lowest rank first, so that later canvases cover earlier ones.
    std::ranges::sort(overlays, {}, &Canvas::DrawRank);
    for (const Canvas* canvas : overlays)
        CanvasTree::Draw(*canvas, painter);
}

WENDRA_COMPONENT(CanvasRaycaster);

void CanvasRaycaster::Cast(Vec2 screenPoint, std::vector<PointerHit>& hits) const {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->SortsItself() || !canvas->IsShown()) return;
    const Ref<Camera> view = canvas->ViewCamera();
    // A world canvas without a camera gets no hits, since it is no overlay either.
    if (view ? view->IsActiveAndEnabled() && view->PixelRect().Contains(screenPoint) : canvas->IsOverlay())
        CanvasTree::Cast(*canvas, screenPoint, hits);
}

Raycaster::Rank CanvasRaycaster::CastRank() const {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    // The same rank as for drawing, so that pointer order agrees with what is seen in front.
    return canvas ? canvas->DrawRank() : Rank{};
}

}
