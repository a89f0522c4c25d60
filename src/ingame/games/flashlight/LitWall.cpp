#include "ingame/games/flashlight/LitWall.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ingame/games/flashlight/FlashlightMotion.h"
#include "ui/layout/ZoomFill.h"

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
    material = wall->OwnMaterial();
    wholePosition = transform->LocalPosition();
    wholeScale = transform->LocalScale();
    wholeTextureScale = material->textureScale;
    wholeTextureOffset = material->textureOffset;
    started = true;
    if (light) light->finishedListener.Add(this, &LitWall::Fit);
}

void LitWall::OnDestroy() {
    if (light) light->finishedListener.RemoveAll(this);
}

void LitWall::OnDisable() {
    if (!started) return;
    wall->SetEnabled(true);
    Show(Vec2(wholePosition - wholeScale / 2.0f), Vec2(wholePosition + wholeScale / 2.0f));
}

bool LitWall::DarkIsShown() const {
    if (!dark || !dark->Enabled() || !dark->sceneObject->ActiveInHierarchy()) return false;
    const Ref<SpriteRenderer> spot = dark->GetComponent<SpriteRenderer>();
    return spot && spot->Enabled() && spot->color.a >= 1;
}

void LitWall::OnLateUpdate() {
    Fit();
}

void LitWall::Fit() {
    if (!started || !IsActiveAndEnabled()) return;
    const Vec2 low(wholePosition - wholeScale / 2.0f), high(wholePosition + wholeScale / 2.0f);
    if (!DarkIsShown() || transform->Parent()) {
        wall->SetEnabled(true);
        return Show(low, high);
    }
    const Bounds spot = dark->GetComponent<SpriteRenderer>()->WorldBounds();
    Vec2 shownLow(spot.Min()), shownHigh(spot.Max());
    if (figure) {
        for (const Ref<Renderer>& part : figure->GetComponentsInChildren<Renderer>()) {
            const Bounds box = part->WorldBounds();
            shownLow = glm::min(shownLow, Vec2(box.Min()));
            shownHigh = glm::max(shownHigh, Vec2(box.Max()));
        }
    }
    const Vec2 from = glm::max(low, shownLow - MARGIN), to = glm::min(high, shownHigh + MARGIN);
    // Where the spot is off the wall, none of it shows.
    wall->SetEnabled(from.x < to.x && from.y < to.y);
    if (wall->Enabled()) Show(from, to);
}

void LitWall::Show(Vec2 low, Vec2 high) {
    const Vec2 wholeLow(wholePosition - wholeScale / 2.0f), wholeSize(wholeScale);
    cropped = low != wholeLow || high - low != wholeSize;
    const Vec2 size = high - low;
    const Vec3 position((low + high) / 2.0f, wholePosition.z), scale(size, wholeScale.z);
    if (transform->LocalPosition() != position) transform->SetLocalPosition(position);
    if (transform->LocalScale() != scale) transform->SetLocalScale(scale);
    material->textureScale = wholeTextureScale * size / wholeSize;
    material->textureOffset = wholeTextureOffset + wholeTextureScale * (low - wholeLow) / wholeSize;
}

}
