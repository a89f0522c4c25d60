/*
 * Moves projectiles along a timed path and runs what follows when they land. ShootProjectile
 * stores the flight and switches the component on, OnUpdate then advances it through
 * FollowTrajectory, and the frame that ends it calls the virtual FlightFinished. Arrow and
 * ExplodingProjectile hook into that chain: they adjust the shot before handing it to the base,
 * and add their own ending after the base has told the listener. Arrows also share a static ring
 * of slots, which limits how many stay in the scene.
 */
#include "ingame/games/pirate/Projectiles.h"

#include "core/sound/SoundEngine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>
#include <cmath>

namespace WendraGame::pirategame {

namespace {

/// Below this rise the flight is shortened, in proportion.
constexpr float FULL_FLIGHT_RISE = 2.5f;
constexpr float ARROW_REMOVAL_DELAY = 5;

}

WENDRA_COMPONENT(BaseProjectile);
WENDRA_COMPONENT(Arrow);
WENDRA_COMPONENT(ExplodingProjectile);

void BaseProjectile::Describe(Description<BaseProjectile>& d) {
    d.Field("trajectory", &BaseProjectile::trajectory);
    d.Field("trajectoryHeightMultiplier", &BaseProjectile::trajectoryHeightMultiplier);
    d.Field("flightDuration", &BaseProjectile::flightDuration);
}

// The elevation factor f is the rise divided by 2.5, held between 0 and 1. A rise of 1.25 gives f
// = 0.5, so the flight takes half the time and the arc keeps about 0.35 of its height. A rise of
// 2.5 or more changes nothing, and a target level with the start or below it gives a duration of
// 0.
void BaseProjectile::ShootProjectile(Vec3 start, Vec3 end, float duration, const AnimationCurve& curve, float heightMul,
                                     bool adjustForElevation) {
    startPos = start;
    endPos = end;
    flightDuration = duration;
    trajectory = curve;
    trajectoryHeightMultiplier = heightMul;
    isFlying = true;
    time = 0;
    // Landing and StopFlight switch the component off, so a projectile that is shot again has to
    // be switched on here.
    SetEnabled(true);
    if (!adjustForElevation) return;
    const float f = Math::Clamp((endPos.y - startPos.y) / FULL_FLIGHT_RISE, 0, 1);
    trajectoryHeightMultiplier *= std::pow(f, 1.5f);
    flightDuration *= f;
}

void BaseProjectile::OnUpdate() {
    if (isFlying) FollowTrajectory();
}

// Progress t runs from 0 to 1 over the flight. Time is cut back to flightDuration on landing, so a
// long frame can't carry the object past its end point.
void BaseProjectile::FollowTrajectory() {
    time += Time::deltaTime;
    const bool landed = time > flightDuration;
    if (landed) time = flightDuration;
    // A flight of no length (a target at or below the start, shortened to nothing) lands on its end point at once.
    const float t = flightDuration > 0 ? time / flightDuration : 1;
    Vec3 position = startPos + (endPos - startPos) * t;
    // The curve is added on top of the straight line from start to end, also at t = 1, so the
    // object rests on the end point only if the curve ends at zero. With no keys the flight is a
    // straight line.
    if (!trajectory.keys.empty()) position.y += trajectory.Evaluate(t) * trajectoryHeightMultiplier;
    transform->SetPosition(position);
    if (!landed) return;
    // The flight is closed before FlightFinished runs, so a listener that shoots the projectile
    // again from there doesn't have its new flight switched off.
    isFlying = false;
    SetEnabled(false);
    FlightFinished();
}

void BaseProjectile::FlightFinished() {
    if (ProjectileFlightFinishedListener) ProjectileFlightFinishedListener();
}

void BaseProjectile::StopFlight() {
    isFlying = false;
    SetEnabled(false);
}

void Arrow::Describe(Description<Arrow>& d) {
    d.Base<BaseProjectile>();
    d.Field("flamingEffect", &Arrow::flamingEffect);
    d.Field("bowFireSound", &Arrow::bowFireSound);
    d.Field("arrowHitSound", &Arrow::arrowHitSound);
}

// The ring index points at the slot filled longest ago. Arrows one to five fill slots 0 to 4; the
// sixth comes back to slot 0, schedules the first arrow's removal and takes its place.
void Arrow::OnCreate() {
    if (!flamingEffect)
        if (const Ref<SceneObject> fire = sceneObject->FindChild("Fire Effect"))
            flamingEffect = fire->GetComponent<ParticleSystem>();
    sceneObject->SetParent(GameObjectExtensions::FindOrCreateGameObject("Arrows"), Keep::WorldPose);
    if (const Ref<Arrow>& older = arrowPool[arrowPoolIndex]) Destroy(older->sceneObject, ARROW_REMOVAL_DELAY);
    arrowPool[arrowPoolIndex] = Ref<Arrow>(this);
    arrowPoolIndex = (arrowPoolIndex + 1) % arrowPoolCount;
    if (bowFireSound) SoundEngine::Instance()->Play(bowFireSound);
}

void Arrow::ShootProjectile(Vec3 start, Vec3 end, float duration, const AnimationCurve& curve, float heightMul,
                            bool adjustForElevation) {
    BaseProjectile::ShootProjectile(start, end, duration, curve, heightMul, adjustForElevation);
    // Without this the first frame would take its direction from wherever lastPosition was left,
    // not from the start of this shot.
    lastPosition = start;
}

// Replaces the base update so that the arrow can turn after each move. On landing,
// FollowTrajectory clears isFlying, so the arrow keeps the angle of the frame before. A frame
// without movement is skipped too, as a zero vector has no direction to normalize.
void Arrow::OnUpdate() {
    if (!isFlying) return;
    FollowTrajectory();
    const Vec3 position = transform->Position();
    // The arrow's forward axis points back along its flight.
    if (isFlying && position != lastPosition)
        transform->SetRotation(Math::LookRotation(glm::normalize(lastPosition - position)));
    lastPosition = position;
}

void Arrow::FlightFinished() {
    BaseProjectile::FlightFinished();
    HandleArrowHit();
}

// The arrow is not destroyed here. It stays where it landed until a later arrow takes over its
// slot in the ring.
void Arrow::HandleArrowHit() {
    if (flamingEffect) flamingEffect->Stop();
    if (arrowHitSound) SoundEngine::Instance()->Play(arrowHitSound);
    if (const Ref<AnimationPlayer> player = GetComponent<AnimationPlayer>()) player->Play(WIGGLE_ANIMATION_NAME);
}

void ExplodingProjectile::Describe(Description<ExplodingProjectile>& d) {
    d.Base<BaseProjectile>();
    d.Field("landingEffect", &ExplodingProjectile::landingEffect);
    d.Field("endPointOffset", &ExplodingProjectile::endPointOffset);
}

// Pulls the end point back along the line of the shot: with an offset of 1, a shot from z = 0 to z
// = 10 ends at z = 9. A shot of no length is left alone, since it can't be normalized. The base
// measures the rise to the shortened end point.
void ExplodingProjectile::ShootProjectile(Vec3 start, Vec3 end, float duration, const AnimationCurve& curve,
                                          float heightMul, bool adjustForElevation) {
    const Vec3 line = end - start;
    if (glm::length(line) > 0) end -= glm::normalize(line) * endPointOffset;
    BaseProjectile::ShootProjectile(start, end, duration, curve, heightMul, adjustForElevation);
}

void ExplodingProjectile::FlightFinished() {
    BaseProjectile::FlightFinished();
    HandleCollision();
}

void ExplodingProjectile::HandleCollision() {
    if (!landingEffect) return Destroy(sceneObject);
    // The effect becomes a child of the projectile, so the projectile has to outlive it. That is
    // why only its renderer is switched off below, while the object itself is destroyed later.
    const Ref<SceneObject> effect = Clone(landingEffect, sceneObject);
    effect->transform->SetLocalPosition(Vec3(0));
    effect->SetActive(true);
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
    sceneObject->SetActive(false);
    sceneObject->SetActive(true);
    const Ref<ParticleSystem> particles = effect->GetComponentInChildren<ParticleSystem>();
    if (!particles) return Destroy(sceneObject);
    particles->Play();
    // Long enough for the longest-lived particle emitted at the start: a delay of 0.2 and a
    // lifetime of up to 1.5 give 1.7 seconds.
    Destroy(sceneObject, particles->startDelay + particles->startLifetime.max);
}

}
