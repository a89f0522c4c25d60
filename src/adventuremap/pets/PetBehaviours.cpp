/*
 * Moves a pet after a target, by flight or on the ground. FollowAvatar sets the flyer's target and
 * enables it. From then on OnFixedUpdate steers it in Natural mode, while OnUpdate advances the
 * orbit, moves it in Simple mode, turns it along its path and holds it above a floor. The walking
 * kind moves nothing itself and passes the request to its WalkAroundQuest.
 */
#include "adventuremap/pets/PetBehaviours.h"

#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/quests/Creatures.h"
#include "engine/base/Random.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(FlyingPetBehaviour);
WENDRA_COMPONENT(NavMeshPetBehaviour);

namespace {

/// How much faster the circling turns across than along.
constexpr float ORBIT_X_RATE = 1.25f;
constexpr float MIN_MOVE_SQUARED = 0.0001f;
constexpr float MIN_TURN_SQUARED = 0.001f;

}

void BasePetBehaviour::Describe(Description<BasePetBehaviour>& d) {
    d.Base<SaveableScript>();
}

void FlyingPetBehaviour::Describe(Description<FlyingPetBehaviour>& d) {
    d.Base<BasePetBehaviour>();
    d.Field("flySpeed", &FlyingPetBehaviour::flySpeed);
    d.Field("maxMoveDistance", &FlyingPetBehaviour::maxMoveDistance);
    d.Field("turningSpeed", &FlyingPetBehaviour::turningSpeed);
    d.Field("targetOffset", &FlyingPetBehaviour::targetOffset);
    d.Field("target", &FlyingPetBehaviour::target);
    d.Field("flyingMode", &FlyingPetBehaviour::flyingMode);
    d.Field("orbitRadius", &FlyingPetBehaviour::orbitRadius);
}

void FlyingPetBehaviour::FollowAvatar() {
    if (const AvatarNavigator* avatar = AvatarNavigator::Instance()) target = avatar->transform;
    SetEnabled(static_cast<bool>(target));
}

// Reads target unchecked, so callers test it first. The two counters run at different rates, so
// the path is a shifting loop, not a plain circle, and repeats after about 25 s.
Vec3 FlyingPetBehaviour::FlightPoint() const {
    const Vec3 orbit(std::cos(orbitCounterX) * orbitRadius, 0, std::sin(orbitCounterY) * orbitRadius);
    return target->Position() + targetOffset + orbit;
}

void FlyingPetBehaviour::OnStart() {
    prevPosition = transform->Position();
    orbitCounterX = Random::Value();
    orbitCounterY = Random::Value();
}

void FlyingPetBehaviour::OnFixedUpdate() {
    if (flyingMode != FlyingMode::Natural || !target) return;
    // currentSpeed is a distance per fixed step, not per second. The push has the same strength at
    // any distance, so the pet overshoots the point and swings back, with maxMoveDistance capping
    // each step.
    currentSpeed += Math::Normalized(FlightPoint() - transform->Position()) * flySpeed;
    currentSpeed = Math::ClampMagnitude(currentSpeed, maxMoveDistance);
    transform->SetPosition(transform->Position() + currentSpeed);
}

void FlyingPetBehaviour::OnUpdate() {
    if (!target) {
        SetEnabled(false);
        return;
    }
    orbitCounterX += ORBIT_X_RATE * Time::deltaTime;
    orbitCounterY += Time::deltaTime;
    if (flyingMode == FlyingMode::Simple) {
        // Here maxMoveDistance limits the remaining way before it is scaled by flySpeed and the
        // frame time, so the pet slows once it is nearer than that.
        const Vec3 step = Math::ClampMagnitude(FlightPoint() - transform->Position(), maxMoveDistance);
        transform->SetPosition(transform->Position() + step * flySpeed * Time::deltaTime);
    }
    const Vec3 moved = transform->Position() - prevPosition;
    if (Math::SqrMagnitude(moved) > MIN_MOVE_SQUARED) {
        const Vec3 heading(moved.x, 0, moved.z);
        const Vec3 forward = transform->Forward();
        // Limited by the angle still missing, so it cannot turn past the heading. At 360 degrees a
        // second and 0.02 s a frame, that is 7.2 degrees at most.
        float turn = std::min(turningSpeed * Time::deltaTime, Math::Angle(forward, heading));
        if (glm::dot(transform->Right(), heading) < 0) turn = -turn;
        if (turn * turn > MIN_TURN_SQUARED) {
            Vec3 angles = transform->LocalEulerAngles();
            angles.y += turn;
            transform->SetLocalEulerAngles(angles);
        }
    }
    // With the default offset of 3 the floor lies 1.5 above the target. A falling pet bounces up
    // at half its downward speed.
    const float floor = target->Position().y + targetOffset.y * 0.5f;
    if (Vec3 position = transform->Position(); position.y < floor) {
        position.y = floor;
        transform->SetPosition(position);
        if (currentSpeed.y < 0) currentSpeed.y *= -0.5f;
    }
    // Taken after the floor correction, so that lift is not mistaken for movement in the next
    // frame.
    prevPosition = transform->Position();
}

void NavMeshPetBehaviour::Describe(Description<NavMeshPetBehaviour>& d) {
    d.Base<BasePetBehaviour>();
    d.Field("walker", &NavMeshPetBehaviour::walker);
}

// A sleeping walker is woken before it is told to follow. Without a walker nothing happens.
void NavMeshPetBehaviour::FollowAvatar() {
    if (!walker) return;
    if (!walker->IsWake()) walker->WakeUp();
    walker->followTarget = true;
    walker->target = nullptr;
}

}
