/*
 * Walks a figure to a target position, turns it, and drives the animator's speed and direction to
 * match. Each update first decides between moving and idling, then moves the eye target if there
 * is one. While moving, the figure either takes its own smoothed steps or, without `followTarget`,
 * only animates the movement that something else gives it. While idling, it may turn to face
 * another object. The axis switches limit the turning in both states.
 */
#include "avatar/motion/AvatarAnimationAdjuster.h"

#include "avatar/face/EyeFollower.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarAnimationAdjuster);

namespace {

constexpr AnimationId AVATAR_SPEED_ID = "Speed";
constexpr AnimationId AVATAR_DIRECTION_ID = "Direction";
/// Squared distances from the target: it takes more to set off than to keep going.
constexpr float START_DISTANCE = 0.1f;
// As plain distances these are about 0.316 and 0.032. A figure 0.2 away, 0.04 squared, keeps
// walking if it was moving but does not set off from rest.
constexpr float STOP_DISTANCE = 0.001f;

}

void AvatarAnimationAdjuster::Describe(Description<AvatarAnimationAdjuster>& d) {
    using Adjuster = AvatarAnimationAdjuster;
    d.Field("targetPosition", &Adjuster::targetPosition);
    d.Field("facingTarget", &Adjuster::facingTarget);
    d.Field("followTarget", &Adjuster::followTarget);
    d.Field("allowRotationWhileMoving", &Adjuster::AllowRotationWhileMoving);
    d.Field("allowRotationWhileIdling", &Adjuster::AllowRotationWhileIdling);
    d.Field("avatarMovingSpeed", &Adjuster::avatarMovingSpeed);
    d.Field("avatarRotatingSpeed", &Adjuster::avatarRotatingSpeed);
    d.Field("positionTransform", &Adjuster::positionTransform);
    d.Field("rotationTransform", &Adjuster::rotationTransform);
    d.Field("moveSmoothDamp", &Adjuster::moveSmoothDamp);
    d.Field("moveMaxVelocity", &Adjuster::moveMaxVelocity);
    d.Field("maxDistance", &Adjuster::maxDistance);
    d.Field("x", &Adjuster::x);
    d.Field("y", &Adjuster::y);
    d.Field("z", &Adjuster::z);
    d.Field("eyeTarget", &Adjuster::eyeTarget);
    d.Field("randomLookAtOffset", &Adjuster::randomLookAtOffset);
    d.Field("eyeAdjustIntervalMin", &Adjuster::eyeAdjustIntervalMin);
    d.Field("eyeAdjustIntervalMax", &Adjuster::eyeAdjustIntervalMax);
    d.Operation("SetTargetX", &Adjuster::SetTargetX);
}

void AvatarAnimationAdjuster::OnStart() {
    avatarAnimator = GetComponentInChildren<Animator>();
    if (!positionTransform) positionTransform = transform;
    if (!rotationTransform) rotationTransform = transform;
    // Taken after the default above is filled in, so that the first step is not measured from the
    // origin.
    previousPosition = positionTransform->Position();
    if (!eyeTarget) return;
    // The resting place that random glances are measured from.
    eyeTargetLocalPos = eyeTarget->LocalPosition();
    if (const Ref<EyeFollower> eyes = GetComponent<EyeFollower>())
        eyes->lookAt = eyeTarget;
    else
        Log::Warning("Eye target transform set but no eye follower present!");
}

void AvatarAnimationAdjuster::OnUpdate() {
    const float remaining = Math::SqrMagnitude(targetPosition - positionTransform->Position());
    // The old value of `moving` picks the threshold, which stops the figure from flickering
    // between the two states near the target.
    moving = remaining > (moving ? STOP_DISTANCE : START_DISTANCE);
    if (!moving)
        Idle();
    else if (Time::deltaTime > 0)
        MoveTowardsTarget();
    if (eyeTarget) MoveEyes();
}

void AvatarAnimationAdjuster::MoveTowardsTarget() {
    const Vec3 position = positionTransform->Position();
    const Vec3 toTarget = targetPosition - position;
    // The distance covered since the last call, which is what gets animated when something else
    // moves the figure. With `followTarget` it is replaced below by a planned step.
    Vec3 delta = position - std::exchange(previousPosition, position);
    // Zero means no limit. With a limit of 2 and the target 10 away, the figure jumps to 1.9 from
    // the target; the 0.95 puts it inside the limit, so it does not jump again at once.
    if (maxDistance != 0 && Math::SqrMagnitude(toTarget) > maxDistance * maxDistance)
        return positionTransform->SetPosition(targetPosition - Math::Normalized(toTarget) * maxDistance * 0.95f);
    if (followTarget) {
        delta = Math::SmoothDamp(position, targetPosition, velocity, moveSmoothDamp, Time::deltaTime, moveMaxVelocity) -
                position;
    }

    const float speed = std::min(1.0f, glm::length(delta) * avatarMovingSpeed);
    // The animated speed changes by at most 2 a second, so going from 0 to 1 takes half a second.
    avatarAnimator->SetFloat(AVATAR_SPEED_ID,
                             Math::MoveTowards(avatarAnimator->GetFloat(AVATAR_SPEED_ID), speed, 2 * Time::deltaTime));
    avatarAnimator->SetFloat(AVATAR_DIRECTION_ID, AllowRotationWhileMoving ? TurnAlong(delta) : 0);
    if (!followTarget) return;
    const Vec3 step = delta * 5.0f * positionTransform->WorldScale().x;
    // A step longer than what is left gives way to the remaining offset. At scale 1 a delta of
    // 0.02 makes a step of 0.1, so with 0.06 left the 0.06 is used.
    positionTransform->Translate(Math::SqrMagnitude(step) > Math::SqrMagnitude(toTarget) ? toTarget : step);
}

float AvatarAnimationAdjuster::TurnAlong(Vec3 delta) {
    const Vec3 facing = rotationTransform->Forward();
    // The allowed turn grows with the distance covered, not with time, so a figure that does not
    // move does not turn. A delta of 0.01 at rotating speed 5 allows 0.05 radians, about 2.9
    // degrees.
    Vec3 turned = TurnTowards(facing, delta, glm::length(delta) * avatarRotatingSpeed * Math::RAD_TO_DEG);
    ApplyAxes(facing, turned);
    rotationTransform->SetRotation(Math::LookRotation(turned));
    // `facing` is the direction before the turn, but Right() is read after it. After a turn to the
    // right the old facing lies to the left, the dot product is negative and the result positive:
    // travel 45 degrees to the right gives 0.5. Read before the rotation, the dot product would be
    // zero.
    return Math::Angle(facing, delta) * -Math::Sign(glm::dot(rotationTransform->Right(), facing)) / 90;
}

void AvatarAnimationAdjuster::Idle() {
    float degreesLeft = 0;
    if (AllowRotationWhileIdling && facingTarget && rotationTransform) {
        const Vec3 facing = rotationTransform->Forward();
        Vec3 goal = facingTarget->Position() - positionTransform->Position();
        ApplyAxes(facing, goal);
        // Here the turn is limited by time, unlike in TurnAlong, as an idle figure covers no
        // distance.
        const Vec3 turned = TurnTowards(facing, goal, avatarRotatingSpeed * Math::RAD_TO_DEG * Time::deltaTime);
        rotationTransform->SetRotation(Math::LookRotation(turned));
        degreesLeft = Math::Angle(turned, goal);
    }
    // The feet keep stepping while the figure still turns.
    const float slowed = avatarAnimator->GetFloat(AVATAR_SPEED_ID) - avatarMovingSpeed * Time::deltaTime;
    // The speed falls steadily but not below what the turn asks for: 18 degrees left holds it at
    // 0.2, and 45 or more at 0.5. With nothing left to turn, it ends at 0.
    avatarAnimator->SetFloat(AVATAR_SPEED_ID, std::max(std::min(degreesLeft / 90, 0.5f), slowed));
}

Vec3 AvatarAnimationAdjuster::TurnTowards(Vec3 facing, Vec3 goal, float maxDegrees) const {
    if (y) return Math::RotateTowards(facing, goal, maxDegrees);
    // The shortest turn to a goal straight behind has no side to go by, and might go over the head.
    const Vec3 flatFacing{facing.x, 0, facing.z}, flatGoal{goal.x, 0, goal.z};
    // The sign of the cross product picks the shorter side. For a goal straight behind it is zero
    // and the turn goes about the positive up axis. Only the heading changes, so any tilt in
    // `facing` is kept.
    const Vec3 upright = glm::cross(flatFacing, flatGoal).y < 0 ? -Math::UP : Math::UP;
    return Math::AngleAxis(std::min(Math::Angle(flatFacing, flatGoal), maxDegrees), upright) * facing;
}

void AvatarAnimationAdjuster::ApplyAxes(Vec3 from, Vec3& target) const {
    // A locked axis keeps its component of `from`. With only `y` locked, from (0, 0, 1) and target
    // (3, 2, 4) give (3, 0, 4).
    target = {x ? target.x : from.x, y ? target.y : from.y, z ? target.z : from.z};
}

void AvatarAnimationAdjuster::SetNextLookAtPosition(std::optional<Vec3> position) {
    nextLookAtPos = position;
    // Clearing the timer makes the next update look there without waiting. Passing no position
    // withdraws a pending request and leaves the timer running.
    if (position) eyeTimer = 0;
}

void AvatarAnimationAdjuster::MoveEyes() {
    eyeTimer -= Time::deltaTime;
    if (eyeTimer > 0) return;
    // Adding to the timer, not setting it, carries over the time by which it ran past zero.
    eyeTimer += Random::Range(eyeAdjustIntervalMin, eyeAdjustIntervalMax);
    // A requested position is used once, in world space, and held for the interval just drawn;
    // after that the random glances resume.
    if (const std::optional<Vec3> asked = std::exchange(nextLookAtPos, std::nullopt))
        return eyeTarget->SetPosition(*asked);
    const auto stray = [this] { return Random::Range(-randomLookAtOffset, randomLookAtOffset); };
    // Offsets start from the resting place and not the current one, so glances do not drift away.
    // The depth stays the same.
    eyeTarget->SetLocalPosition(eyeTargetLocalPos + Vec3{stray(), stray(), 0});
}

}
