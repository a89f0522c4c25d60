/*
 * Ties the look of a sprite or camera to the scene around it. The shadow and the flare store their
 * renderer's starting colour once and compute each frame's colour from that copy, so fading never
 * builds up from frame to frame. The blur does no work per frame: enabling and disabling its
 * component switches it.
 */
#include "ui/visuals/effects/SpriteEffects.h"

#include "core/math/VectorExtensions.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(DropShadow);

void DropShadow::Describe(Description<DropShadow>& d) {
    d.Field("target", &DropShadow::target);
    d.Field("fadeAmount", &DropShadow::fadeAmount);
    d.Field("fadeDistance", &DropShadow::fadeDistance);
}

void DropShadow::OnStart() {
    renderer = GetComponent<SpriteRenderer>();
    originalColor = renderer->color;
}

void DropShadow::OnUpdate() {
    if (!target) return;
    const Vec3 owner = target->Position();
    const Vec3 own = transform->Position();
    // Only x follows the owner; y stays, because the height below is measured from it.
    transform->SetPosition(WithX(own, owner.x));
    const float height = std::min(std::abs(owner.y - own.y), fadeDistance);
    // With the default 0.4 and 1, an owner 0.5 units away costs 0.2 alpha, and one 3 units away
    // costs 0.4.
    renderer->color = originalColor.WithAlpha(originalColor.a - height * fadeAmount);
}

WENDRA_COMPONENT(FlareSprite);

void FlareSprite::Describe(Description<FlareSprite>& d) {
    d.Requires<SpriteRenderer>();
}

void FlareSprite::OnCreate() {
    renderer = sceneObject->GetOrAddComponent<SpriteRenderer>();
    originalColor = renderer->color;
    originalScale = transform->LocalScale().x;
    // Hidden until OnLateUpdate has a camera to measure against.
    renderer->SetEnabled(false);
}

void FlareSprite::OnStart() {
    camera = Camera::Main();
    if (!camera) camera = FindComponent<Camera>();
    if (!camera) SetEnabled(false);
}

void FlareSprite::OnLateUpdate() {
    constexpr float FAINTEST = 0.001f;
    if (!camera) return;
    // Opposed forward axes give 1; sideways or facing the same way gives 0.
    const float facing = Math::Clamp01(-glm::dot(transform->Forward(), camera->transform->Forward()));
    // Squaring narrows the glint: 60 degrees off, facing is 0.5, so alpha and scale fall to a
    // quarter.
    const float strength = facing * facing;
    renderer->SetEnabled(strength >= FAINTEST);
    if (!renderer->Enabled()) return;
    renderer->color = originalColor.WithAlpha(originalColor.a * strength);
    transform->SetUniformScale(originalScale * strength);
}

WENDRA_COMPONENT(EnableBlur);

void EnableBlur::Describe(Description<EnableBlur>& d) {
    d.Requires<Camera>();
    d.Field("firstPass", &EnableBlur::firstPass);
    d.Field("finalPass", &EnableBlur::finalPass);
    d.Shorthand("backgroundRT", [](EnableBlur& blur, const DataNode& node, const ReadContext& context) {
        std::array<int, 2> size{};
        Codec::Read(size, node, context);
        blur.backgroundRT = RenderTexture::Create(size[0], size[1]);
    });
}

void EnableBlur::OnEnable() {
    if (!Platform::IsMobile() && Quality::Level() > 0) SetBlur(true);
}

// Turning off clears the camera's target even if blur was never turned on, so OnDisable needs no
// check.
void EnableBlur::SetBlur(bool on) {
    if (firstPass && finalPass) {
        firstPass->SetActive(on);
        finalPass->SetActive(on);
    }
    if (const Ref<Camera> camera = GetComponent<Camera>()) camera->targetTexture = on ? backgroundRT : nullptr;
}

}
