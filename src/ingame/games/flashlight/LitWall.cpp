/*
 * Crops the wall quad every late update to the spot's square, and a second quad to the figure's
 * box, or restores the whole wall when the dark is not fully shown. The place, scale and texture
 * mapping recorded at the start are the reference for each crop, so crops never build on one
 * another. Each fit also tells the main camera whether the view is covered and need not be
 * cleared. The light's finished event runs the same fit again, and disabling puts the whole wall
 * back and lets the camera clear once more.
 */
#include "ingame/games/flashlight/LitWall.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ingame/games/flashlight/FlashlightMotion.h"
#include "ui/layout/ZoomFill.h"

#include <limits>
#include <optional>

namespace WendraGame {

namespace {

/// What the wall keeps beyond the spot's square and the figure's box, in world units: under the opaque dark, a little
/// more of it costs nothing to see, and no pixel that the smoothing of the figure's outline reads is left without it.
constexpr float MARGIN = 0.1f;

}

WENDRA_COMPONENT(LitWall);

void LitWall::Describe(Description<LitWall>& d) {
    d.Field("dark", &LitWall::dark);
    d.Field("figure", &LitWall::figure);
    d.Field("light", &LitWall::light);
}

void LitWall::OnStart() {
    wall = GetComponent<MeshRenderer>();
    if (!wall) return;
    // Show rewrites this material's texture scale and offset, so the wall needs one of its own.
    const std::shared_ptr<Material> material = wall->OwnMaterial();
    wholePosition = transform->LocalPosition();
    wholeScale = transform->LocalScale();
    wholeTextureScale = material->textureScale;
    wholeTextureOffset = material->textureOffset;

    const Ref<SceneObject> beside = SceneObject::Create(sceneObject->name + "BesideFigure");
    beside->MoveToScene(*sceneObject->GetScene());
    beside->layer = sceneObject->layer;
    besideFigure = beside->AddComponent<MeshRenderer>();
    besideFigure->mesh = wall->mesh;
    // The two quads show different parts of the wall at once, so each needs its own texture scale
    // and offset.
    besideFigure->SetSharedMaterial(std::make_shared<Material>(*material));
    besideFigure->sortingLayer = wall->sortingLayer;
    besideFigure->sortingOrder = wall->sortingOrder;
    besideFigure->castShadows = wall->castShadows;
    besideFigure->receiveShadows = wall->receiveShadows;
    besideFigure->SetEnabled(false);

    // Without a mesh renderer this stays false, and both the fitting and the disabling then do
    // nothing.
    started = true;
    if (light) light->finishedListener.Add(this, &LitWall::Fit);
}

void LitWall::OnDestroy() {
    if (light) light->finishedListener.RemoveAll(this);
    if (besideFigure) Destroy(besideFigure->sceneObject);
}

void LitWall::OnDisable() {
    if (!started) return;
    ShowWhole();
    // Must follow ShowWhole, which may itself have marked the view as covered.
    SetCoveredView(false);
}

void LitWall::SetCoveredView(bool covered) {
    const Ref<Camera> camera = Camera::Main();
    // The camera's own setting is left alone while this never set it.
    if (!camera || (!covered && !coveringView)) return;
    coveringView = covered;
    camera->coveredView = covered ? std::optional(camera->ProjectionMatrix() * camera->ViewMatrix()) : std::nullopt;
}

std::optional<Rect> LitWall::ViewFacingWall() const {
    const Ref<Camera> camera = Camera::Main();
    // The area below is an upright rectangle around the camera's position, which is the true view
    // only for an unrotated orthographic camera.
    if (!camera || !camera->orthographic || camera->transform->Rotation() != Quat(1, 0, 0, 0) || !wall->Enabled() ||
        wall->color.a < 1 || transform->Parent()) {
        return std::nullopt;
    }
    // A little beyond the view's edges, which no pixel's centre reaches.
    const Vec2 reach = Vec2(camera->orthographicSize * camera->Aspect(), camera->orthographicSize) * 1.01f;
    const Vec2 middle(camera->transform->Position());
    return Rect::FromMinMax(middle - reach, middle + reach);
}

bool LitWall::WholeWallHolds(Vec2 low, Vec2 high) const {
    // The quad reaches half its scale to each side of its position: at x = 1 with a width of 10,
    // it spans -4 to 6.
    const Vec2 wholeLow(wholePosition - wholeScale / 2.0f), wholeHigh(wholePosition + wholeScale / 2.0f);
    return !glm::any(glm::lessThan(low, wholeLow)) && !glm::any(glm::greaterThan(high, wholeHigh));
}

bool LitWall::CoversView(const Bounds& spot) const {
    const std::optional<Rect> view = ViewFacingWall();
    // The wall, opaque, must hold the spot's square, where the dark lets it show through.
    return view && WholeWallHolds(Vec2(spot.Min()), Vec2(spot.Max())) && dark->CoversAround(*view);
}

bool LitWall::WholeCoversView() const {
    const std::optional<Rect> view = ViewFacingWall();
    return view && WholeWallHolds(view->Min(), view->Max());
}

bool LitWall::DarkIsShown() const {
    if (!dark || !dark->Enabled() || !dark->sceneObject->ActiveInHierarchy()) return false;
    const Ref<SpriteRenderer> spot = dark->GetComponent<SpriteRenderer>();
    // While the dark is even slightly transparent, the wall outside the spot shows through, so a
    // crop would be seen.
    return spot && spot->Enabled() && spot->color.a >= 1;
}

void LitWall::OnLateUpdate() {
    Fit();
}

void LitWall::ShowWhole() {
    Show(*wall, Vec2(wholePosition - wholeScale / 2.0f), Vec2(wholePosition + wholeScale / 2.0f));
    if (besideFigure) besideFigure->SetEnabled(false);
    cropped = false;
    SetCoveredView(WholeCoversView());
}

void LitWall::Fit() {
    if (!started || !IsActiveAndEnabled()) return;
    if (!DarkIsShown() || transform->Parent() || !besideFigure) return ShowWhole();
    // DarkIsShown has already made sure of the dark and its sprite renderer.
    const Bounds spot = dark->GetComponent<SpriteRenderer>()->WorldBounds();
    Show(*wall, Vec2(spot.Min()) - MARGIN, Vec2(spot.Max()) + MARGIN);
    // Starts as an inside-out box that any part's bounds replace. With no figure, or no renderers
    // in it, it stays inside out and Show turns the second quad off.
    Vec2 figureLow(std::numeric_limits<float>::max()), figureHigh(std::numeric_limits<float>::lowest());
    if (figure) {
        for (const Ref<Renderer>& part : figure->GetComponentsInChildren<Renderer>()) {
            const Bounds box = part->WorldBounds();
            figureLow = glm::min(figureLow, Vec2(box.Min()));
            figureHigh = glm::max(figureHigh, Vec2(box.Max()));
        }
    }
    Show(*besideFigure, figureLow - MARGIN, figureHigh + MARGIN);
    cropped = true;
    SetCoveredView(CoversView(spot));
}

// Clips the wanted area to the whole wall first, so the texture never runs past the wall's edges.
// An area wholly outside leaves low beyond high, and the quad is switched off.
void LitWall::Show(MeshRenderer& quad, Vec2 low, Vec2 high) const {
    const Vec2 wholeLow(wholePosition - wholeScale / 2.0f), wholeSize(wholeScale);
    low = glm::max(low, wholeLow);
    high = glm::min(high, wholeLow + wholeSize);
    quad.SetEnabled(low.x < high.x && low.y < high.y);
    if (!quad.Enabled()) return;
    const Vec2 size = high - low;
    const Vec3 position((low + high) / 2.0f, wholePosition.z), scale(size, wholeScale.z);
    Transform& placed = *quad.transform;
    if (placed.LocalPosition() != position) placed.SetLocalPosition(position);
    if (placed.LocalScale() != scale) placed.SetLocalScale(scale);
    const std::shared_ptr<Material> material = quad.SharedMaterial();
    // The texture shrinks with the quad so that the stones keep their size and place. For a wall
    // 10 wide from x = -5 with a texture scale of 4, the part from 0 to 2.5 gets a scale of 1 and
    // an offset 2 further on.
    material->textureScale = wholeTextureScale * size / wholeSize;
    material->textureOffset = wholeTextureOffset + wholeTextureScale * (low - wholeLow) / wholeSize;
}

}
