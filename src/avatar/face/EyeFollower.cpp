/*
 * Turns a target into a direction along the head's axes and eases the eyes towards it: new models
 * rotate their eyes, while legacy ones slide their pupils and also blink. Step does all the work,
 * called either from OnUpdate or by an owner, and needs what OnStart looked up. Blinking runs on a
 * single countdown, eyeBlinkTime, which goes below zero while the eyes are shut.
 */
#include "avatar/face/EyeFollower.h"

#include "avatar/BaseAvatar.h"
#include "engine/base/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(EyeFollower);

namespace {

// At this speed the lids close fully within 1/60 of a second, so a blink is nearly a switch.
constexpr float BLINK_SPEED = 60;
constexpr float BLINK_LENGTH = 0.2f;
constexpr float SMOOTH_TIME = 0.07f;
constexpr float SIDEWAYS_LIMIT = 20;

float RandomBlinkInterval() {
    return Random::Range(EyeFollower::MIN_BLINK_INTERVAL, EyeFollower::MAX_BLINK_INTERVAL);
}

/// The degrees by which the direction leans along one axis.
float Lean(Vec3 direction, int axis, float limit) {
    // Rounding can push a component just past 1, where asin has no result. A direction of (1, 0,
    // 1) leans 45 degrees along axis 0, which a limit of 20 cuts to 20.
    const float angle = std::asin(Math::Clamp(Math::Normalized(direction)[axis], -1, 1)) * Math::RAD_TO_DEG;
    return Math::Clamp(angle, -limit, limit);
}

}

void EyeFollower::Describe(Description<EyeFollower>& d) {
    d.Field("lookAt", &EyeFollower::lookAt);
    d.Field("lookAtPosition", &EyeFollower::lookAtPosition);
    d.Field("lookAtOffset", &EyeFollower::lookAtOffset);
    d.Field("eyeMoveRadius", &EyeFollower::eyeMoveRadius);
    d.Field("eyeVerticalLimit", &EyeFollower::eyeVerticalLimit);
}

void EyeFollower::OnStart() {
    if (const Ref<BaseAvatar> avatar = GetComponent<BaseAvatar>()) isNewAvatar = avatar->IsNewAvatarModel();
    // headModel has to be set by now: the renderer is looked up only here, and without it Step
    // does nothing.
    if (headModel) headRenderer = headModel->GetComponent<MeshRenderer>();
    eyeBlinkTime = RandomBlinkInterval();
}

void EyeFollower::OnUpdate() {
    if (!steppedByOwner) Step(Time::deltaTime);
}

void EyeFollower::Step(float seconds) {
    // In the robots' batch nothing is drawn and everything counts as seen, as the robots see it.
    if (!headRenderer || !(Platform::Facts().isBatchMode || filmedOnDemand || headRenderer->IsVisible())) return;
    if (!isNewAvatar) Blink(seconds);
    // The smoothing below needs some time to have passed.
    if (seconds <= 0) return;
    if (isNewAvatar)
        TurnEyes(LookDirection(), seconds);
    else
        SlidePupils(LookDirection(), seconds);
}

void EyeFollower::OnDisable() {
    // A follower disabled during a blink would otherwise leave the eyes shut.
    RemoveBlink();
}

void EyeFollower::DontBlinkNow(float time) {
    // With a time of 3, the next blink comes after 4 to 13 seconds.
    eyeBlinkTime = RandomBlinkInterval() + time;
    RemoveBlink();
}

void EyeFollower::RemoveBlink() {
    if (!isNewAvatar && headRenderer) ShowClosed(0);
}

void EyeFollower::Blink(float seconds) {
    eyeBlinkTime -= seconds;
    ShowClosed(Math::MoveTowards(eyesClosedFactor, eyeBlinkTime <= 0 ? 1 : 0, BLINK_SPEED * seconds));
    // The eyes stay shut while the countdown runs from 0 to -0.2; the new interval makes the next
    // step open them.
    if (eyeBlinkTime <= -BLINK_LENGTH) eyeBlinkTime = RandomBlinkInterval();
}

void EyeFollower::ShowClosed(float factor) {
    eyesClosedFactor = factor;
    headRenderer->SetBlendShapeWeight(BaseAvatar::EyesClosed, factor * 100);
    // The legacy pupils have renderers of their own, which are switched off once the lids are a
    // tenth closed.
    for (const Ref<Transform>& eye : {leftEye, rightEye})
        eye->GetComponent<Renderer>()->SetEnabled(factor < 0.1f);
}

Vec3 EyeFollower::LookDirection() const {
    if (!lookAt && !lookAtPosition) return Math::FORWARD;
    const Vec3 target = (lookAt ? lookAt->Position() : *lookAtPosition) + lookAtOffset;
    // Measured from eyeHeight above the head's origin. The length is not normalised: Lean does
    // that itself, and SlidePupils caps it.
    return head->InverseTransformDirection(target - (head->Position() + head->Up() * eyeHeight));
}

void EyeFollower::TurnEyes(Vec3 direction, float seconds) {
    const float yaw = Lean(direction, 0, SIDEWAYS_LIMIT);
    const float pitch = Lean(direction, 1, std::abs(eyeVerticalLimit));
    // Both eyes get angles worked out from the right one, so their local rotations stay equal.
    // Looking ahead is 180 degrees about z, so a yaw of 10 aims for 190.
    const Vec3 now = rightEye->LocalEulerAngles();
    const Vec3 angles(Math::SmoothDampAngle(now.x, pitch, verVelo, SMOOTH_TIME, seconds), 0,
                      Math::SmoothDampAngle(now.z, yaw + 180, horVelo, SMOOTH_TIME, seconds));
    leftEye->SetLocalEulerAngles(angles);
    rightEye->SetLocalEulerAngles(angles);
}

void EyeFollower::SlidePupils(Vec3 direction, float seconds) {
    // A target 2 units straight ahead is cut to (0, 0, 0.012), and dropping z then centres the
    // pupils.
    const Vec3 goal = Math::ClampMagnitude(direction, eyeMoveRadius) * Vec3(1, 1, 0);
    const Vec3 place = Math::SmoothDamp(leftEye->LocalPosition(), goal, eyeVelocity, SMOOTH_TIME, seconds);
    leftEye->SetLocalPosition(place);
    rightEye->SetLocalPosition(place);
}

}
