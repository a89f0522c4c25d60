/*
 * Keeps the enabled listeners in the order they were enabled and expresses world points relative
 * to the last one. When that one is disabled, the one enabled before it takes over again.
 */
#include "engine/audio/AudioListener.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AudioListener);

namespace {

std::vector<AudioListener*> listeners;

}

Vec3 AudioListener::Locate(Vec3 point) {
    if (listeners.empty()) return point;
    const Transform& ears = *listeners.back()->transform;
    return ears.InverseTransformDirection(point - ears.Position());
}

void AudioListener::OnEnable() {
    listeners.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(listeners, this);
}

}
