/*
 * Keeps the enabled lights and environments in two lists. Components add themselves when enabled
 * and take themselves out when disabled, so both lists stay in the order of enabling: Light::All
 * hands out the first, and Environment::Current picks the newest of the second.
 */
#include "engine/render/Light.h"

#include "engine/scene/Description.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(Light);
WENDRA_COMPONENT(Environment);

namespace {

// Allocated and never freed, so a component disabled during static destruction still finds its
// list.
auto& enabledLights = *new std::vector<Ref<Light>>;
auto& enabledEnvironments = *new std::vector<Ref<Environment>>;

}

void Light::Describe(Description<Light>& d) {
    d.Base<Component>();
    d.Field("type", &Light::type);
    d.Field("color", &Light::color);
    d.Field("intensity", &Light::intensity);
    d.Field("range", &Light::range);
    d.Field("cullingMask", &Light::cullingMask);
    d.Field("shadows", &Light::shadows);
    d.Field("shadowStrength", &Light::shadowStrength);
    d.Field("shadowDistance", &Light::shadowDistance);
}

std::span<const Ref<Light>> Light::All() {
    return enabledLights;
}

// At distance 5 of range 10, reach is 0.75 and the result 0.7 * 0.5625, about 0.39. Without the
// clamp at 0, the square would grow again beyond the range.
float Light::MostPointLightAt(float range, float distance) {
    const float reach = std::max(1 - distance * distance / (range * range), 0.0f);
    return POINT_LIGHT_SCALE * reach * reach;
}

void Light::OnEnable() {
    enabledLights.push_back(this);
}

void Light::OnDisable() {
    std::erase(enabledLights, this);
}

void Environment::Describe(Description<Environment>& d) {
    d.Base<Component>();
    d.Field("ambient", &Environment::ambient);
    d.Field("groundAmbient", &Environment::groundAmbient);
    d.Field("fog", &Environment::fog);
    d.Field("fogColor", &Environment::fogColor);
    d.Field("fogStart", &Environment::fogStart);
    d.Field("fogEnd", &Environment::fogEnd);
}

Atmosphere& Environment::Current() {
    // Shared while no environment is enabled: what a caller changes in it stays changed.
    static Atmosphere standard;
    return enabledEnvironments.empty() ? standard : *enabledEnvironments.back();
}

void Environment::OnEnable() {
    enabledEnvironments.push_back(this);
}

void Environment::OnDisable() {
    std::erase(enabledEnvironments, this);
}

}
