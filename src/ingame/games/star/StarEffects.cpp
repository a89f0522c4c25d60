/*
 * Flies shooting stars and a satellite across the view and tells observers when their effects are
 * over. ParticleAnimationMonitor plays an effect and reports its end through the scheduler; a star
 * listens to its monitors and passes on the end of its burst or explosion. Shoot leads to Burst by
 * itself when the flight ends, while Explode is a separate call. For the satellite, SetEnabled is
 * the one switch for visibility, clicks and flight, and both a click and the end of the arc turn
 * it off.
 */
#include "ingame/games/star/StarEffects.h"

#include "core/sound/SoundEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame::stargame {

namespace {

constexpr float ARC_TIME = 3;
constexpr float HIDE_AFTER_FLIGHT = 0.1f;

Ref<ParticleAnimationMonitor> MonitorOn(Ref<SceneObject> object, std::string_view child) {
    const Ref<SceneObject> found = object->FindChild(child);
    return found ? found->GetComponent<ParticleAnimationMonitor>() : Ref<ParticleAnimationMonitor>();
}

Ref<ParticleSystem> ParticlesOn(Ref<SceneObject> object, std::string_view child) {
    const Ref<SceneObject> found = object->FindChild(child);
    return found ? found->GetComponent<ParticleSystem>() : Ref<ParticleSystem>();
}

}

WENDRA_COMPONENT(ParticleAnimationMonitor);
WENDRA_COMPONENT(ShootingStar);
WENDRA_COMPONENT(Sputnik);

void ParticleAnimationMonitor::Describe(Description<ParticleAnimationMonitor>&) {}

void ParticleAnimationMonitor::OnCreate() {
    particles = GetComponent<ParticleSystem>();
}

// The end is not read from the particle system but reckoned as one start lifetime from now: with a
// lifetime of 1.5, observers hear after 1.5 seconds. Without particles nothing starts and nothing
// is reported.
void ParticleAnimationMonitor::MonitoredPlay() {
    if (!particles) return;
    playing = true;
    particles->Play();
    finishEvent = EventScheduler::Instance()->ScheduleEvent(
        Bind(this, &ParticleAnimationMonitor::HandleAnimationFinishing), particles->startLifetime.Constant());
}

void ParticleAnimationMonitor::HandleAnimationFinishing() {
    // Cleared before the observers are called, because the star asks its monitors from inside that
    // call whether they are still playing.
    playing = false;
    AnimationFinishedObservers.Raise(this);
}

void ParticleAnimationMonitor::OnDestroy() {
    // Keeps the pending call from reaching a destroyed monitor. The scheduler may already be gone
    // when everything shuts down, hence the check.
    if (EventScheduler::HasInstance()) EventScheduler::Instance()->RemoveScheduledEvent(finishEvent);
}

void ShootingStar::Describe(Description<ShootingStar>& d) {
    d.Field("targetPosition", &ShootingStar::targetPosition);
}

void ShootingStar::OnCreate() {
    burstEffect = MonitorOn(sceneObject, "Star Burst");
    twinkleEffect = MonitorOn(sceneObject, "Star Twinkle");
    explosionEffect = MonitorOn(sceneObject, "Star Explosion");
    for (const Ref<ParticleAnimationMonitor>& effect : {burstEffect, twinkleEffect, explosionEffect})
        if (effect) effect->AnimationFinishedObservers.Add(this, &ShootingStar::HandleAnimationFinishing);
}

void ShootingStar::ClearTrail() {
    if (const Ref<TrailRenderer> trail = GetComponent<TrailRenderer>()) trail->Clear();
}

// Starts the star at a random point on the left, top or right edge of the view and flies it to its
// place. Viewport coordinates run from 0 to 1, so from a side it starts in the upper half and from
// the top anywhere along the edge.
void ShootingStar::Shoot() {
    const int side = Random::Range(0, 3);
    const float v = side == 1 ? Random::Range(0.0f, 1.0f) : Random::Range(0.5f, 1.0f);
    // From a side, never start below the star's place; the place's world height is compared as it stands.
    const float low = targetPosition.y + 0.1f;
    // With the place at y = 0.7 the floor is 0.8: a draw of 0.6 is raised to 0.8, and 0.9 stays.
    const float sideV = v < low ? low : std::min(v, 1.0f);
    const Ref<Camera> camera = Camera::Main();
    const float near = camera ? camera->nearClip : 0;
    const Vec3 viewport = side == 0 ? Vec3(0, sideV, near) : side == 1 ? Vec3(v, 1, near) : Vec3(1, sideV, near);
    const Vec3 start = camera ? camera->ViewportToWorldPoint(viewport) : targetPosition;
    // The edge point lies on the camera's near plane, so just its x and y are used; the star keeps
    // the depth of its place.
    transform->SetPosition({start.x, start.y, targetPosition.z});
    const Vec3 way = targetPosition - transform->Position();
    // Without a camera the star starts at its place and the way is zero, which can't be
    // normalized; Burst then leaves its effect unturned.
    direction = glm::length(way) > 0 ? glm::normalize(way) : Vec3(0);
    // Must follow the jump to the edge, or the trail would draw a line from the old place.
    ClearTrail();
    TweenPosition(transform, targetPosition, FLIGHT_TIME).OnComplete([this] { Burst(); });
    playing = true;
}

// Observers hear of the landing even when the star has no burst effect. The burst is turned to
// point along the flight.
void ShootingStar::Burst() {
    FlyingAnimationFinishedObservers.Raise(this);
    if (!burstEffect) return;
    if (glm::length(direction) > 0) burstEffect->transform->SetRotation(Math::LookRotation(direction, Math::UP));
    burstEffect->MonitoredPlay();
    if (twinkleEffect) twinkleEffect->MonitoredPlay();
    playing = true;
}

// Hides the halo and the body by their renderers and leaves the star active, since the explosion
// is a child and could not play under an inactive parent.
void ShootingStar::Explode() {
    if (const Ref<SceneObject> halo = sceneObject->FindChild("Halo"))
        if (const Ref<Renderer> glow = halo->GetComponent<Renderer>()) glow->SetEnabled(false);
    if (const Ref<SpriteRenderer> body = GetComponent<SpriteRenderer>()) body->SetEnabled(false);
    if (explosionEffect) explosionEffect->MonitoredPlay();
    playing = true;
}

void ShootingStar::HandleAnimationFinishing(Ref<ParticleAnimationMonitor> effect) {
    // The twinkle is left out: it may go on without the star counting as playing.
    playing = (explosionEffect && explosionEffect->IsPlaying()) || (burstEffect && burstEffect->IsPlaying());
    if (effect == explosionEffect) {
        ExplosionAnimationFinishedObservers.Raise(this);
    } else if (effect == burstEffect) {
        BurstAnimationFinishedObservers.Raise(this);
    }
}

void Sputnik::Describe(Description<Sputnik>& d) {
    d.Field("explosionSound", &Sputnik::explosionSound);
}

void Sputnik::OnCreate() {
    _renderer = GetComponent<Renderer>();
    // The crossing moves the wrapper and the arc moves the satellite inside it, so the two tweens
    // add up and don't overwrite each other.
    wrapper = GameObjectExtensions::Wrap(sceneObject, "Sputnik Animation Wrapper");
    strobeAnimation = ParticlesOn(sceneObject, "Strobe Light");
    explosionAnimation = ParticlesOn(sceneObject, "Explosion Particle");
    EventDispatcher::AddEventListener<MouseClickedEvent>(sceneObject, this, &Sputnik::Clicked);
    SetEnabled(false);
}

void Sputnik::OnDisable() {
    SetEnabled(false);
}

void Sputnik::SetEnabled(bool value) {
    enabled = value;
    GameObjectExtensions::SetClickable(sceneObject, value);
    if (_renderer) _renderer->SetEnabled(value);
    if (strobeAnimation) strobeAnimation->sceneObject->SetActive(value);
    // The pending switch-off has to go as well, or one left from a stopped flight would cut the
    // next flight short.
    if (!value) {
        horizontalFlyingTween.Stop();
        verticalUpFlyingTween.Stop();
        verticalDownFlyingTween.Stop();
        if (EventScheduler::HasInstance()) EventScheduler::Instance()->RemoveScheduledEvent(disableAfterFlight);
    }
}

bool Sputnik::IsExploding() const {
    return explosionAnimation && explosionAnimation->IsPlaying();
}

void Sputnik::StartFlying(bool) {
    if (enabled) return;
    SetEnabled(true);
    Fly();
}

void Sputnik::Fly() {
    const Ref<Camera> camera = Camera::Main();
    if (!enabled || !camera) return;
    const Vec3 bottomLeft = camera->ViewportToWorldPoint({0, 0, camera->nearClip});
    const Vec3 topRight = camera->ViewportToWorldPoint({1, 1, camera->nearClip});
    const float width = _renderer ? _renderer->WorldBounds().size.x : 0;
    const float height = Random::Range(0.75f, 0.9f);
    const float z = wrapper->transform->Position().z;
    // Starts and ends a whole width beyond the edges. In a view from -5 to 5, a height of 0.8
    // gives y = -5 + 10 * 0.8 = 3.
    const Vec3 start(bottomLeft.x - width, bottomLeft.y + (topRight.y - bottomLeft.y) * height, z);
    const Vec3 end(topRight.x + width, start.y, z);
    wrapper->transform->SetPosition(start);
    horizontalFlyingTween = TweenPosition(wrapper->transform, end, flyOverTime);
    // The arc and not the crossing ends the flight: 3 seconds up, 3 down and 0.1 more make about
    // 6.1 seconds until the satellite is switched off.
    verticalUpFlyingTween = TweenLocalPosition(transform, {0, 1, 0}, ARC_TIME).Ease(Ease::QuadOut).OnComplete([this] {
        verticalDownFlyingTween =
            TweenLocalPosition(transform, {0, -1, 0}, ARC_TIME).Ease(Ease::QuadIn).OnComplete([this] {
                disableAfterFlight = EventScheduler::Instance()->ScheduleEvent(
                    Bind(this, [this] { SetEnabled(false); }), HIDE_AFTER_FLIGHT);
            });
    });
}

void Sputnik::Clicked(const BaseEvent&) {
    if (enabled) Explode();
}

void Sputnik::Explode() {
    // Stops the flight first, so that the explosion stays where the satellite was clicked and a
    // second click does nothing.
    SetEnabled(false);
    if (explosionAnimation) {
        explosionAnimation->sceneObject->SetActive(false);
        explosionAnimation->sceneObject->SetActive(true);
        explosionAnimation->Stop();
        explosionAnimation->Clear();
        explosionAnimation->Play();
    }
    // Observers are told when the longer of effect and sound is over: with 1.5 and 2.2 seconds,
    // after 2.2. With neither, the wait is 0.
    float wait = explosionAnimation ? explosionAnimation->startLifetime.Constant() : 0;
    if (explosionSound) {
        SoundEngine::Instance()->Play(explosionSound, 1, 1);
        wait = std::max(wait, explosionSound->Length());
    }
    // A finish still pending from an earlier explosion is dropped, so that two close together are
    // reported once, after the later one.
    if (EventScheduler::HasInstance()) EventScheduler::Instance()->RemoveScheduledEvent(explosionFinish);
    explosionFinish = EventScheduler::Instance()->ScheduleEvent(Bind(this, &Sputnik::HandleExplosionFinishing), wait);
}

void Sputnik::HandleExplosionFinishing() {
    ExplosionObservers.Raise();
}

}
