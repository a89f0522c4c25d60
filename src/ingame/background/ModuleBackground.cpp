/*
 * Scales and places a background object by the size of the camera's view. OnCreate settles on a
 * camera, OnEnable finds the renderer and listens for resolution changes, and OnStart does a first
 * fitting; later ones come from those changes or from a direct call. A sprite keeps its
 * proportions, while any other renderer is stretched over its share of the view.
 */
#include "ingame/background/ModuleBackground.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"

namespace WendraGame {

WENDRA_COMPONENT(ModuleBackground);

void ModuleBackground::Describe(Description<ModuleBackground>& d) {
    d.Field("orthoCam", &ModuleBackground::orthoCam);
    d.Field("gradientAreaMin", &ModuleBackground::gradientAreaMin);
    d.Field("gradientAreaMax", &ModuleBackground::gradientAreaMax);
    d.Field("centered", &ModuleBackground::centered);
    d.Field("LockBackground", &ModuleBackground::LockBackground);
    d.Priority(1); // the cameras of its scene come first
}

void ModuleBackground::OnCreate() {
    if (!orthoCam) orthoCam = Camera::Main();
    if (!orthoCam) orthoCam = FindComponent<Camera>();
    if (orthoCam && !orthoCam->orthographic) Log::Error("Background script expects orthographic camera");
}

void ModuleBackground::OnEnable() {
    renderer = GetComponentInChildren<Renderer>();
    ResolutionChange::Instance().AttachListener(this, &ModuleBackground::AdjustBackground, true);
}

void ModuleBackground::OnDisable() {
    ResolutionChange::DetachListener(this, &ModuleBackground::AdjustBackground);
}

void ModuleBackground::AdjustBackground() {
    // Without a usable camera or renderer the object keeps the scale and position it has.
    if (LockBackground || !orthoCam || !orthoCam->orthographic || !renderer) return;
    const Vec2 view = 2.0f * orthoCam->HalfViewSize(0);
    const Ref<SpriteRenderer> picture = GetComponentInChildren<SpriteRenderer>();
    if (picture && picture->sprite)
        FitPicture(picture->ShownSize(), view);
    else
        FitGradient(view);
}

void ModuleBackground::FitPicture(Vec2 size, Vec2 view) {
    // The larger ratio is the one that covers both directions. A picture of 10 by 10 in a view of
    // 16 by 9 gives 1.6 and 0.9, so it grows to 16 by 16.
    const float scale = std::max(view.x / size.x, view.y / size.y);
    transform->SetLocalScale({scale, scale, transform->LocalScale().z});
    // In that example y is (16 - 9) / 2 = 3.5, which puts the lower edge at 3.5 - 8 = -4.5, the
    // bottom of the view.
    transform->SetPosition({0, centered ? 0 : (scale * size.y - view.y) / 2, transform->Position().z});
}

void ModuleBackground::FitGradient(Vec2 view) {
    constexpr float OVERLAP = 0.005f; // so that no seam shows at the edges
    // World bounds include the current scale, so it goes back to one before measuring; otherwise
    // each fitting would build on the last.
    transform->SetLocalScale(Math::ONE);
    const Vec2 size = Vec2(renderer->WorldBounds().size) - OVERLAP;
    const Vec2 min = glm::clamp(gradientAreaMin, 0.0f, 1.0f);
    const Vec2 covered = view * (glm::clamp(gradientAreaMax, 0.0f, 1.0f) - min);
    transform->SetLocalScale(Vec3(covered / size, 1));
    // For a view 16 wide and an area from 0.5 to 1, covered is 8 and x is 8 + (8 - 16) / 2 = 4,
    // the middle of the right half.
    transform->SetPosition(Vec3(view * min + (covered - view) / 2.0f, transform->Position().z));
}

}
