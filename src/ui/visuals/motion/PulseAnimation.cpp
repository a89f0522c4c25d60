/*
 * Swells an object's scale evenly up and down from the scale it had on enabling, which OnDisable
 * puts back.
 */
#include "ui/visuals/motion/PulseAnimation.h"

#include "core/run/Game.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(PulseAnimation);

void PulseAnimation::Describe(Description<PulseAnimation>& d) {
    d.Field("animSpeed", &PulseAnimation::animSpeed);
    d.Field("maxExtraScale", &PulseAnimation::maxExtraScale);
    d.Field("synced", &PulseAnimation::synced);
}

void PulseAnimation::OnEnable() {
    defaultScale = transform->LocalScale();
    timer = 0;
}

void PulseAnimation::OnUpdate() {
    timer = synced ? static_cast<float>(Time::time) : timer + Time::deltaTime;
    // Works from the noted scale, so swells don't pile up. At a speed of 4 and 0.125 seconds the
    // wave is 0.5, which makes the factor 1.025.
    transform->SetLocalScale(defaultScale * (1 + Math::PingPong(timer * animSpeed, 1) * maxExtraScale));
}

void PulseAnimation::OnDisable() {
    if (!Game::Exited()) transform->SetLocalScale(defaultScale);
}

}
