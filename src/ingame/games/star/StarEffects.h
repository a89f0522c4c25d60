#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"

namespace WendraGame {

class AudioClip;
class ParticleSystem;
class Renderer;
class TrailRenderer;
struct BaseEvent;

namespace stargame {

/// Plays the particle effect on its object and says when it has run its course: one start lifetime later.
class ParticleAnimationMonitor : public Component {
public:
    using AnimationFinishedHandler = Event<Ref<ParticleAnimationMonitor>>;

    static void Describe(Description<ParticleAnimationMonitor>& d);

    /// Does nothing without a particle system, and then never reports a finish.
    void MonitoredPlay();
    bool IsPlaying() const { return playing; }

    AnimationFinishedHandler AnimationFinishedObservers;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void HandleAnimationFinishing();

    Ref<ParticleSystem> particles;
    bool playing = false;
    ScheduledEvent finishEvent;
};

/// One star of a constellation: it flies in from an edge of the view to its place, bursts and twinkles there, and
/// explodes when its constellation is complete. Its children "Star Burst", "Star Twinkle" and "Star Explosion" carry
/// the three effects.
class ShootingStar : public Component {
public:
    using StarAnimationFinishedHandler = Event<Ref<ShootingStar>>;
    static constexpr float FLIGHT_TIME = 0.5f;

    static void Describe(Description<ShootingStar>& d);

    void Shoot(Vec3 target) {
        targetPosition = target;
        Shoot();
    }
    void Shoot();
    void Explode();
    bool IsAnimating() const { return playing; }
    /// For a star put in place without flying.
    void ClearTrail();

    Vec3 targetPosition{0};
    Vec3 direction{0};
    StarAnimationFinishedHandler BurstAnimationFinishedObservers;
    StarAnimationFinishedHandler ExplosionAnimationFinishedObservers;
    StarAnimationFinishedHandler FlyingAnimationFinishedObservers;

protected:
    void OnCreate() override;

private:
    void Burst();
    void HandleAnimationFinishing(Ref<ParticleAnimationMonitor> effect);

    Ref<ParticleAnimationMonitor> burstEffect;
    Ref<ParticleAnimationMonitor> twinkleEffect;
    Ref<ParticleAnimationMonitor> explosionEffect;
    bool playing = false;
};

/// A little satellite that crosses the sky once on a gentle arc, its light blinking, and bursts when it is tapped.
/// Its children "Strobe Light" and "Explosion Particle" carry the light and the burst.
class Sputnik : public Component {
public:
    static constexpr float flyOverTime = 6.0f;

    static void Describe(Description<Sputnik>& d);

    void StartFlyingOnce() { StartFlying(false); }
    void StartFlying(bool loop = false);
    void Explode();
    bool Enabled() const { return enabled; }
    /// Visible, tappable and flying, or not.
    void SetEnabled(bool value);
    bool IsExploding() const;

    std::shared_ptr<AudioClip> explosionSound;
    Event<> ExplosionObservers;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void Fly();
    void Clicked(const BaseEvent& e);
    void HandleExplosionFinishing();

    Ref<SceneObject> wrapper;
    Ref<ParticleSystem> strobeAnimation;
    Ref<ParticleSystem> explosionAnimation;
    Ref<Renderer> _renderer;
    Tween horizontalFlyingTween;
    Tween verticalUpFlyingTween;
    Tween verticalDownFlyingTween;
    ScheduledEvent explosionFinish;
    ScheduledEvent disableAfterFlight;
    bool enabled = true;
};

}

}
