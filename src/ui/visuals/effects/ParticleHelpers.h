#pragma once

#include "engine/scene/Component.h"

#include <span>

namespace WendraGame {

class ParticleSystem;

/// The particle systems of a scene whose speed is set together, as for slow motion.
class ParticleSystemManager : public Component {
public:
    /// Searches the scene when none has registered yet; empty when it has none.
    static Ref<ParticleSystemManager> Instance();
    static bool HasInstance() { return static_cast<bool>(instance); }

    void AddSystem(Ref<ParticleSystem> system);
    void RemoveSystem(Ref<ParticleSystem> system);
    void SetSimulationSpeed(float speed);

private:
    void OnCreate() override { instance = this; }

    static inline Ref<ParticleSystemManager> instance;

    std::vector<Ref<ParticleSystem>> systems;
};

/// Lists its object's particle system with the scene's manager, if there is one.
class ManagedParticleSystem : public Component {
private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<ParticleSystem> system;
};

/// Gives its object's particles a place in the order of drawing.
class ParticleRenderQueue : public Component {
public:
    static void Describe(Description<ParticleRenderQueue>& d);

    int renderQueue = 3000;

private:
    void OnCreate() override;
};

/// Multiplies the speed, gravity and noise of the effects on and below its object as its scale in the world changes.
/// That comes on top of the scaling that every particle system does by itself.
class ParticleScaler : public Component {
public:
    static void SetParticleSystemScale(float scale, std::span<const Ref<ParticleSystem>> systems);

private:
    void OnCreate() override;
    void OnEnable() override { UpdateScale(); }
    void OnUpdate() override { UpdateScale(); }
    void UpdateScale();

    std::vector<Ref<ParticleSystem>> particleSystems;
    /// The scale that the effects are set up for.
    float prevXScale = 1;
};

/// Plays a particle system at start.
class StarField : public Component {
public:
    static void Describe(Description<StarField>& d);

    /// The one on the same object unless another is named.
    Ref<ParticleSystem> particleSystem;

private:
    void OnStart() override;
};

}
