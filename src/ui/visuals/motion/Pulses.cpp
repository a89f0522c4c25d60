/*
 * Swings scale, rotation or position from values noted beforehand, and puts them back on
 * disabling. PulseAnimation3D and PulseMove note their own object's pose in OnEnable and drive it
 * each frame; PulseAnimationSynched drives a list of targets that callers fill. HoverPulse has no
 * wave of its own: it switches its object's PulseAnimation on and off as the mouse comes and goes.
 */
#include "ui/visuals/motion/Pulses.h"

#include "core/run/Game.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ui/input/EventDispatcher.h"
#include "ui/visuals/motion/PulseAnimation.h"

namespace WendraGame {

WENDRA_COMPONENT(PulseAnimation3D);

void PulseAnimation3D::Describe(Description<PulseAnimation3D>& d) {
    d.Field("animSpeed", &PulseAnimation3D::animSpeed);
    d.Field("maxExtraScale", &PulseAnimation3D::maxExtraScale);
    d.Field("maxExtraRotation", &PulseAnimation3D::maxExtraRotation);
    d.Field("animOffset", &PulseAnimation3D::animOffset);
    d.Field("synced", &PulseAnimation3D::synced);
    d.Field("rotation", &PulseAnimation3D::rotation);
}

void PulseAnimation3D::OnEnable() {
    defaultScale = transform->LocalScale();
    defaultRotation = transform->LocalEulerAngles();
    timer = 0;
}

void PulseAnimation3D::OnUpdate() {
    // The shared game clock keeps synced instances in step; the own timer starts anew at each
    // enabling.
    timer = synced ? static_cast<float>(Time::time) : timer + Time::deltaTime;
    const Vec3 wave = glm::sin(timer * animSpeed + animOffset);
    // Added, not multiplied, and the sine goes both ways: a scale of 2 with an extra of 0.1 runs
    // from 1.9 to 2.1.
    transform->SetLocalScale(defaultScale + maxExtraScale * wave);
    if (rotation) transform->SetLocalEulerAngles(defaultRotation + maxExtraRotation * wave);
}

void PulseAnimation3D::OnDisable() {
    if (Game::Exited()) return;
    transform->SetLocalScale(defaultScale);
    transform->SetLocalEulerAngles(defaultRotation);
}

WENDRA_COMPONENT(PulseAnimationSynched);

void PulseAnimationSynched::Describe(Description<PulseAnimationSynched>& d) {
    d.Field("animSpeed", &PulseAnimationSynched::animSpeed);
    d.Field("maxExtraScale", &PulseAnimationSynched::maxExtraScale);
    d.Field("phaseDiff", &PulseAnimationSynched::phaseDiff);
}

void PulseAnimationSynched::AddTarget(Ref<SceneObject> target) {
    // The present scale becomes the one to return to, so add a target while it is at rest.
    targets.push_back({target->transform, target->transform->LocalScale()});
}

void PulseAnimationSynched::Clear() {
    timer = 0;
    // The targets keep whatever scale they have now; OnDisable restores only those still listed.
    targets.clear();
}

void PulseAnimationSynched::OnUpdate() {
    timer += Time::deltaTime;
    // At least 1, since it divides below.
    const int phases = std::max(phaseDiff, 1);
    int index = 0;
    for (const Target& target : targets) {
        // With 3 phases the lags are 0, 1/3, 2/3 and then 0 seconds again. The index also counts
        // targets that are gone, so the others keep their phase.
        const float lag = static_cast<float>(index++ % phases) / phases;
        const float factor = 1 + Math::PingPong(animSpeed * (timer - lag), 1) * maxExtraScale;
        if (target.transform) target.transform->SetLocalScale(target.defaultScale * factor);
    }
}

void PulseAnimationSynched::OnDisable() {
    for (const Target& target : targets)
        if (target.transform) target.transform->SetLocalScale(target.defaultScale);
}

WENDRA_COMPONENT(PulseMove);

void PulseMove::Describe(Description<PulseMove>& d) {
    d.Field("moveMax", &PulseMove::moveMax);
    d.Field("animSpeed", &PulseMove::animSpeed);
    d.Field("synced", &PulseMove::synced);
}

void PulseMove::OnEnable() {
    originalPosition = transform->LocalPosition();
    timer = 0;
}

void PulseMove::OnUpdate() {
    timer = synced ? static_cast<float>(Time::time) : timer + Time::deltaTime;
    transform->SetLocalPosition(originalPosition + moveMax * Math::PingPong(timer * animSpeed, 1));
}

void PulseMove::OnDisable() {
    if (!Game::Exited()) transform->SetLocalPosition(originalPosition);
}

WENDRA_COMPONENT(HoverPulse);

void HoverPulse::OnEnable() {
    pulseAnim = sceneObject->GetOrAddComponent<PulseAnimation>();
    // The pulse must wait for the mouse, even if it was found enabled.
    pulseAnim->SetEnabled(false);
    EventDispatcher::AddEventListener<MouseEnterEvent>(sceneObject, this, &HoverPulse::HandleMouseEnter);
    EventDispatcher::AddEventListener<MouseExitEvent>(sceneObject, this, &HoverPulse::HandleMouseExit);
}

void HoverPulse::OnDisable() {
    EventDispatcher::RemoveEventListener<MouseEnterEvent>(sceneObject, this, &HoverPulse::HandleMouseEnter);
    EventDispatcher::RemoveEventListener<MouseExitEvent>(sceneObject, this, &HoverPulse::HandleMouseExit);
    if (pulseAnim) pulseAnim->SetEnabled(false);
}

void HoverPulse::HandleMouseEnter() {
    pulseAnim->SetEnabled(true);
}

void HoverPulse::HandleMouseExit() {
    // Disabling runs the pulse's own OnDisable, which restores the scale.
    pulseAnim->SetEnabled(false);
}

}
