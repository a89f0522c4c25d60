/*
 * Turns boards up and down, throws balls at them and works out the angle of a throw. ThrowRoutine
 * takes a ball from the avatar's pool, keeps it in the hand while the arm swings, launches it and
 * waits for the outcome. A ball gets back to the pool by one of two paths: a collision where a hit
 * was expected raises the shared OnItemHit event, which the avatar answers, and a ball still
 * flying after its time-out uses returnToPool. ResetItem has to run before a launch, because it
 * wipes what the last flight left on the ball.
 */
#include "ingame/games/shootingrange/ShootingRangeProps.h"

#include "avatar/PlayerAvatar.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/games/shootingrange/ShootingRangeItems.h"

namespace WendraGame {

WENDRA_COMPONENT(RotatingItem);
WENDRA_COMPONENT(ShootingAvatar);
WENDRA_COMPONENT(ThrownObject);

namespace {

// Compared with a squared distance, so the angles may differ by about 0.01 degrees, the square
// root of this value.
constexpr float ANGLE_TOLERANCE = 0.0001f;
constexpr float THROW_SPEED = 10;
constexpr float RELEASE_SECONDS = 0.25f;
constexpr float WRONG_REACTION_SECONDS = 0.75f;
// Shorter than BALL_TIME_OUT: a throw that meets nothing is reported after 2 seconds, and the ball
// itself is taken back after 4.
constexpr float HIT_EXPECTED_WITHIN = 2;
constexpr float BALL_TIME_OUT = 4;
constexpr int BALLS_IN_ADVANCE = 4;

/// Euler angles in (-180, 180], so that a turn is measured the short way.
Vec3 Signed(Vec3 angles) {
    // One subtraction is enough for angles from 0 to 360: 350 becomes -10, while 90 stays.
    for (int axis = 0; axis < 3; ++axis)
        if (angles[axis] > 180) angles[axis] -= 360;
    return angles;
}

Ref<SceneObject> ModelOf(const Ref<SceneObject>& ball) {
    return ball ? ball->FindChild("Model") : Ref<SceneObject>();
}

void SetModelOn(const Ref<SceneObject>& ball, bool renderer, bool collider) {
    const Ref<SceneObject> model = ModelOf(ball);
    if (!model) return;
    if (const Ref<Renderer> shape = model->GetComponent<Renderer>()) shape->SetEnabled(renderer);
    if (const Ref<CollisionShape> shape = model->GetComponent<CollisionShape>()) shape->SetEnabled(collider);
}

}

void RotatingItem::Describe(Description<RotatingItem>& d) {
    d.Field("plate", &RotatingItem::plate);
    d.Field("sparklesEffect", &RotatingItem::sparklesEffect);
    d.Field("trialObject", &RotatingItem::trialObject);
    d.Operation("PlayEffects", &RotatingItem::PlayEffects);
}

void RotatingItem::OnCreate() {
    ResetRotation();
}

// Reads the board's actual angles and not a stored state, so a turn stopped halfway still counts
// as ROTATING.
RotatingItem::RotationPosition RotatingItem::CurrentRotation() const {
    const Vec3 angles = Signed(transform->EulerAngles());
    const auto near = [&](Vec3 target) {
        const Vec3 gap = angles - target;
        return glm::dot(gap, gap) <= ANGLE_TOLERANCE;
    };
    if (near(visibleRotation)) return RotationPosition::VISIBLE;
    if (near(hiddenRotation)) return RotationPosition::HIDDEN;
    return RotationPosition::ROTATING;
}

void RotatingItem::AddRotationDoneHandler(RotatingObjectHandler handler) {
    if (!rotationDone) rotationDone = std::move(handler);
}

void RotatingItem::RotationFinished() {
    // The handler is taken out before it is called, so that it can register the next one from
    // inside the call; AddRotationDoneHandler ignores a newcomer while the place is filled.
    RotatingObjectHandler handler = std::exchange(rotationDone, nullptr);
    if (handler) handler(trialObject);
}

// Lays the board flat at once, without a turn. A waiting handler is dropped uncalled, so nobody
// may count on an answer after a reset.
void RotatingItem::ResetRotation() {
    StopRotating();
    transform->SetLocalEulerAngles(hiddenRotation);
    if (plate) plate->transform->SetLocalRotation(Math::NO_ROTATION);
    rotationDone = nullptr;
}

void RotatingItem::StopRotating() {
    StopAllRoutines();
    Tween{rotationTweenId}.Stop();
    Tween{facingTweenId}.Stop();
}

void RotatingItem::PlayEffects() {
    if (sparklesEffect) sparklesEffect->Play();
}

// A board already standing as asked calls the handler before Rotate returns; otherwise the call
// comes when the tween ends. The handler therefore has to be registered first.
void RotatingItem::Rotate(RotationPosition position) {
    if (position == CurrentRotation()) {
        if (rotationDone) rotationDone(trialObject);
        return;
    }
    // Physics must let go of the plate before a tween moves it, or both would drive the same
    // transform.
    if (plate)
        if (const Ref<RigidBody> body = plate->GetComponent<RigidBody>()) body->isKinematic = true;
    StopRotating();
    if (plate) {
        // A plate that has tilted away from its board is eased back to it in half a second,
        // alongside the board's own turn.
        const Vec3 facing = Signed(plate->transform->LocalEulerAngles());
        if (glm::dot(facing, facing) > ANGLE_TOLERANCE)
            facingTweenId = TweenLocalRotation(plate->transform, Vec3(0), 0.5f).id;
    }
    Vec3 target;
    if (position == RotationPosition::VISIBLE) {
        target = visibleRotation;
    } else if (position == RotationPosition::HIDDEN) {
        target = hiddenRotation;
    } else {
        return Log::Warning("Tried to start a plate rotating to an invalid state: {}", EnumName(CurrentRotation()));
    }
    // The axis with the longest way sets the time: from flat to upright is 90 degrees, so 90 / 180
    // = 0.5 seconds, and a board caught at 45 degrees needs 0.25.
    const Vec3 gap = glm::abs(Signed(transform->EulerAngles()) - target);
    const float duration = std::max({gap.x, gap.y, gap.z}) / rotationSpeed;
    rotationTweenId = TweenRotation(transform, target, duration)
                          .Ease(Ease::CubicInOut)
                          .OnComplete([self = Ref<RotatingItem>(this)] {
                              if (self) self->RotationFinished();
                          })
                          .id;
}

void ShootingAvatar::Describe(Description<ShootingAvatar>& d) {
    d.Field("throwedItemPrefab", &ShootingAvatar::throwedItemPrefab);
    d.Field("throwSound", &ShootingAvatar::throwSound);
}

void ShootingAvatar::OnStart() {
    avatar = GetComponent<PlayerAvatar>();
    animator = avatar ? avatar->GetAnimator() : GetComponentInChildren<Animator>(Inactive::Include);
    if (!throwedItemPrefab) return;
    pool = ObjectPool(throwedItemPrefab);
    pool.Preallocate(BALLS_IN_ADVANCE);
}

void ShootingAvatar::OnEnable() {
    // The event is shared by all balls, so the avatar listens just while it is enabled; AddUnique
    // keeps a repeated enabling from handling one hit twice.
    ThrownObject::OnItemHit().AddUnique(this, &ShootingAvatar::HandleThrownHit);
}

void ShootingAvatar::OnDisable() {
    ThrownObject::OnItemHit().Remove(this, &ShootingAvatar::HandleThrownHit);
}

void ShootingAvatar::ResetItem(Ref<SceneObject> thrownItem) {
    if (const Ref<RigidBody> body = thrownItem->GetComponent<RigidBody>()) {
        body->isKinematic = true;
        body->interpolate = false;
        body->velocity = Vec3(0);
    }
    // A hit turns the model and its collider off, and a wrong throw turns off the collider, so
    // both are switched on again here.
    SetModelOn(thrownItem, true, true);
    const Ref<SceneObject> hand = avatar ? avatar->GetBone(AvatarSlot::rightHandItem) : Ref<SceneObject>();
    thrownItem->SetParent(hand ? hand : sceneObject, Keep::LocalPose);
    thrownItem->transform->SetLocalScale(Vec3(1));
    thrownItem->transform->SetLocalRotation(Math::NO_ROTATION);
    thrownItem->transform->SetLocalPosition(Vec3(0));
    if (const Ref<ThrownObject> ball = thrownItem->GetComponent<ThrownObject>()) {
        ball->SetFlying(false);
        ball->expectingHit = false;
        // The ball goes back through this avatar's own pool, so the avatar must still exist when
        // the ball times out.
        ball->returnToPool = [this](Ref<SceneObject> spent) { pool.Return(spent); };
    }
}

// The prefab needs a ThrownObject and a RigidBody on its root, since both are used here without a
// check.
Routine ShootingAvatar::ThrowRoutine(Ref<Transform> target, bool wasCorrect) {
    const Ref<SceneObject> ballObject = pool.Take();
    ResetItem(ballObject);
    const Ref<ThrownObject> ball = ballObject->GetComponent<ThrownObject>();
    const Ref<CollisionShape> own = ball->GetCollider();
    if (wasCorrect) {
        // Two right balls in the air at once must not knock each other out of their way.
        for (const Ref<SceneObject>& other : pool.InUse()) {
            if (other == ballObject) continue;
            const Ref<ThrownObject> otherBall = other->GetComponent<ThrownObject>();
            const Ref<CollisionShape> shape = otherBall ? otherBall->GetCollider() : Ref<CollisionShape>();
            if (shape && shape->Enabled() && own) own->IgnoreCollision(shape);
        }
    } else {
        // Has to follow ResetItem, which switches the collider on. Without it the ball passes
        // through the boards, and its time-out takes it back.
        SetModelOn(ballObject, true, false);
    }

    if (animator) {
        animator->ResetTrigger("Throw");
        animator->SetTrigger("Throw");
    }
    if (throwSound) SoundEngine::Instance()->Play(throwSound, 1, 1);
    co_await Seconds(RELEASE_SECONDS);

    // Until now the ball moved with the hand. It is let go with its world pose kept, so that the
    // arc below is worked out from where the hand has brought it.
    ballObject->SetParent(Ref<SceneObject>(), Keep::WorldPose);
    const Ref<RigidBody> body = ballObject->GetComponent<RigidBody>();
    body->isKinematic = false;
    body->interpolate = true;
    const Vec3 direction = Trajectory::CalculateAngle(ballObject->transform->Position(), target->Position(),
                                                      THROW_SPEED, PreferredTrajectory::LOW);
    // A change of velocity, whatever the ball weighs.
    body->velocity += direction * THROW_SPEED;
    // Starts the time-out clock, so it belongs to the moment of launch and not to the moment the
    // ball was taken.
    ball->SetFlying(true);
    ball->expectingHit = wasCorrect;

    if (!wasCorrect) {
        co_await Seconds(WRONG_REACTION_SECONDS);
    } else {
        float waited = 0;
        // The collision clears flying(), which ends the wait on the next pass. The reaction is
        // shown even when the wait runs out.
        while (ball && ball->flying() && ball->expectingHit) {
            waited += Time::deltaTime;
            if (waited > HIT_EXPECTED_WITHIN) {
                Log::Error("Missed target item: {}, position: {}", target->sceneObject->name, target->Position());
                break;
            }
            co_await NextFrame();
        }
    }
    CharacterReaction(wasCorrect);
}

void ShootingAvatar::CharacterReaction(bool wasCorrect) {
    if (!animator) return;
    // The animator must have triggers named this way, such as Correct1 or Wrong2.
    const std::string trigger = fmt::format("{}{}", wasCorrect ? "Correct" : "Wrong", Random::Range(1, 3));
    animator->ResetTrigger(trigger);
    animator->SetTrigger(trigger);
}

void ShootingAvatar::HandleThrownHit(Ref<SceneObject> thrownItem, Ref<SceneObject>) {
    pool.Return(thrownItem);
}

// A static inside the function is built on first use, so listeners can subscribe before there is a
// ball.
Event<Ref<SceneObject>, Ref<SceneObject>>& ThrownObject::OnItemHit() {
    static Event<Ref<SceneObject>, Ref<SceneObject>> hits;
    return hits;
}

void ThrownObject::Describe(Description<ThrownObject>& d) {
    d.Field("hitParticles", &ThrownObject::hitParticles);
    d.Field("hitSound", &ThrownObject::hitSound);
}

void ThrownObject::SetFlying(bool value) {
    isFlying = value;
    if (value) thrownTime = static_cast<float>(Time::time);
}

Ref<CollisionShape> ThrownObject::GetCollider() {
    if (!collider) collider = GetComponentInChildren<CollisionShape>(Inactive::Include);
    return collider;
}

void ThrownObject::OnStart() {
    // Each ball has an effect of its own, left where the ball hit.
    if (hitParticles)
        hitParticles = Clone(hitParticles, hitParticles->transform->Position(), hitParticles->transform->Rotation());
}

void ThrownObject::OnUpdate() {
    // A ball that has landed or is still in the hand is not flying, which keeps it from being
    // returned a second time.
    if (!isFlying || thrownTime <= 0 || static_cast<float>(Time::time) - thrownTime <= BALL_TIME_OUT) return;
    if (const Ref<RigidBody> body = GetComponent<RigidBody>()) body->isKinematic = true;
    if (expectingHit) Log::Error("Thrown item didn't hit anything when it timed out: {}", sceneObject->name);
    Recycle();
}

void ThrownObject::Recycle() {
    isFlying = false;
    if (returnToPool) returnToPool(sceneObject);
}

void ThrownObject::OnCollisionEnter(const Collision& collision) {
    const Ref<SceneObject> other = collision.other ? collision.other->sceneObject : Ref<SceneObject>();
    if (other && other->GetComponentInParent<ThrownObject>()) return Log::Error("Thrown objects collided!");
    // Ends the wait in ThrowRoutine and stops the time-out; hiding the model and its collider
    // keeps the same ball from hitting again.
    isFlying = false;
    SetModelOn(sceneObject, false, false);
    if (!expectingHit) return;
    if (hitSound) SoundEngine::Instance()->Play(hitSound, 1, 1);
    if (hitParticles) {
        hitParticles->transform->SetPosition(collision.point + Vec3(0, 0, -0.25f));
        if (const Ref<ParticleSystem> effect = hitParticles->GetComponentInChildren<ParticleSystem>(Inactive::Include))
            effect->Play();
    }
    // Comes last, because the listener puts the ball back into the pool during this call.
    if (other) OnItemHit().Raise(sceneObject, other);
}

namespace Trajectory {

// Solves tan(angle) = (v² ± root) / (g * distance) for the two arcs that meet the target. With v =
// 10, g = 10, distance 5 and equal height, root is about 86.6, so the low arc is about 15 degrees
// and the high one 75.
Vec3 CalculateAngle(Vec3 startPoint, Vec3 targetPoint, float v, PreferredTrajectory preferredTrajectory) {
    const float g = std::abs(Physics::gravity.y);
    Vec3 flat = targetPoint - startPoint;
    flat.y = 0;
    const float distance = glm::length(flat);
    const float height = targetPoint.y - startPoint.y;
    const float v2 = v * v;
    const float root = std::sqrt(v2 * v2 - g * (g * distance * distance + 2 * height * v2));
    float low = std::atan((v2 - root) / (g * distance));
    float high = std::atan((v2 + root) / (g * distance));
    // Out of reach, the value under the root is negative and the result is NaN. It must be
    // replaced before min and max, whose comparisons mean nothing with NaN.
    if (std::isnan(low)) low = Math::PI / 4;
    if (std::isnan(high)) high = Math::PI / 4;
    const float angle = preferredTrajectory == PreferredTrajectory::LOW ? std::min(low, high) : std::max(low, high);
    Vec3 direction = distance > 0 ? flat / distance : Vec3(0);
    // The flat part has length 1, so the tangent is the rise that belongs to it; normalizing then
    // leaves pure direction.
    direction.y = std::tan(angle);
    return glm::normalize(direction);
}

// Gives the full velocity, not just a direction, that covers toTarget in exactly timeToTarget,
// which must be above zero. For 6 along and 2 up in 2 seconds with g = 10 it is 3 along and 1 + 10
// = 11 up; check: 11 * 2 - 5 * 4 = 2.
Vec3 CalculateBestThrowSpeed(Vec3 toTarget, float timeToTarget) {
    Vec3 flat = toTarget;
    flat.y = 0;
    const float distance = glm::length(flat);
    Vec3 velocity = distance > 0 ? flat / distance * (distance / timeToTarget) : Vec3(0);
    velocity.y = toTarget.y / timeToTarget + 0.5f * std::abs(Physics::gravity.y) * timeToTarget;
    return velocity;
}

}

}
