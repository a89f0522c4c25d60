/*
 * Adjusts particle systems from outside: a shared speed, a render queue, a scale and a start.
 * ManagedParticleSystem adds its system to the manager on creation and takes it out on
 * destruction; SetSimulationSpeed reaches only what is listed at that moment. ParticleScaler
 * checks the world scale on creation, on enabling and on each update, and multiplies any change
 * into its systems.
 */
#include "ui/visuals/effects/ParticleHelpers.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(ParticleSystemManager);

Ref<ParticleSystemManager> ParticleSystemManager::Instance() {
    if (!instance) instance = FindComponent<ParticleSystemManager>();
    return instance;
}

void ParticleSystemManager::AddSystem(Ref<ParticleSystem> system) {
    if (system && std::ranges::find(systems, system) == systems.end()) systems.push_back(system);
}

void ParticleSystemManager::RemoveSystem(Ref<ParticleSystem> system) {
    std::erase(systems, system);
}

void ParticleSystemManager::SetSimulationSpeed(float speed) {
    for (const Ref<ParticleSystem>& system : systems)
        if (system) system->simulationSpeed = speed;
}

WENDRA_COMPONENT(ManagedParticleSystem);

void ManagedParticleSystem::OnCreate() {
    system = GetComponent<ParticleSystem>();
    if (const auto manager = ParticleSystemManager::Instance()) manager->AddSystem(system);
}

void ManagedParticleSystem::OnDestroy() {
    // HasInstance is asked first because Instance would search the scene when no manager is known.
    if (ParticleSystemManager::HasInstance()) ParticleSystemManager::Instance()->RemoveSystem(system);
}

WENDRA_COMPONENT(ParticleRenderQueue);

void ParticleRenderQueue::Describe(Description<ParticleRenderQueue>& d) {
    d.Field("renderQueue", &ParticleRenderQueue::renderQueue);
}

void ParticleRenderQueue::OnCreate() {
    // The field is read once, at creation; changing it later does not reach the material.
    GetComponent<ParticleSystem>()->OwnMaterial()->renderQueue = renderQueue;
}

WENDRA_COMPONENT(ParticleScaler);

void ParticleScaler::SetParticleSystemScale(float scale, std::span<const Ref<ParticleSystem>> systems) {
    for (const Ref<ParticleSystem>& system : systems) {
        if (!system) continue;
        system->startSpeed *= scale;
        system->gravity *= scale;
        system->noiseStrength *= scale;
    }
}

void ParticleScaler::OnCreate() {
    particleSystems = GetComponentsInChildren<ParticleSystem>();
    UpdateScale();
}

void ParticleScaler::UpdateScale() {
    // Skipped changes are not stored in prevXScale, so a slow drift adds up until it passes this
    // threshold.
    constexpr float MIN_CHANGE = 0.01f;
    const float scale = transform->WorldScale().x;
    // Factors that have been multiplied by 0 could never be brought back.
    if (scale == 0 || std::abs(scale - prevXScale) <= MIN_CHANGE) return;
    // The values already carry the earlier factors, so only the ratio is applied: growing from 1
    // to 2 multiplies by 2, then from 2 to 3 by 1.5, which makes 3 in all.
    SetParticleSystemScale(scale / prevXScale, particleSystems);
    prevXScale = scale;
}

WENDRA_COMPONENT(StarField);

void StarField::Describe(Description<StarField>& d) {
    d.Field("particleSystem", &StarField::particleSystem);
}

void StarField::OnStart() {
    if (!particleSystem) particleSystem = GetComponent<ParticleSystem>();
    particleSystem->Play();
}

}
