/*
 * Lowers the rope ladder of the ending, hangs the avatar on it and reels it up. Once the ladder is
 * shown, tweens move the connected anchor of its top joint and physics carries the rest along.
 * DropLadderAt has to come first, since it shows the ladder and sets the anchor that ReelLadderUp
 * later raises. The sky light fades in with the drop and out with the reeling.
 */
#include "ingame/games/temple/TempleLadder.h"

#include "avatar/BaseAvatar.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/render/Light.h"
#include "engine/scene/Description.h"
#include "ingame/EventScheduler.h"

namespace WendraGame::templegame {

namespace {

constexpr float LIGHT_IN_SECONDS = 1;
constexpr float LIGHT_OUT_SECONDS = 1.5f;
constexpr Vec3 GRAB_LIFT{0, 0.05f, 0.2f};

}

WENDRA_COMPONENT(TempleGameLadder);

void TempleGameLadder::Describe(Description<TempleGameLadder>& d) {
    d.Field("skyLight", &TempleGameLadder::skyLight);
    d.Field("ladderTopJoint", &TempleGameLadder::ladderTopJoint);
    d.Field("avatarAttachPointFront", &TempleGameLadder::avatarAttachPointFront);
    d.Field("avatarAttachPointBack", &TempleGameLadder::avatarAttachPointBack);
    d.Field("newAvatarAttachPointFront", &TempleGameLadder::newAvatarAttachPointFront);
    d.Field("newAvatarAttachPointBack", &TempleGameLadder::newAvatarAttachPointBack);
    d.Field("ladderSideMarker", &TempleGameLadder::ladderSideMarker);
    d.Field("ladderAnimHeightDown", &TempleGameLadder::ladderAnimHeightDown);
    d.Field("ladderAnimHeightUp", &TempleGameLadder::ladderAnimHeightUp);
    d.Field("ladderAnimDurationDown", &TempleGameLadder::ladderAnimDurationDown);
    d.Field("ladderAnimDurationUp", &TempleGameLadder::ladderAnimDurationUp);
    d.Field("attachImpulse", &TempleGameLadder::attachImpulse);
    d.Field("godrays", &TempleGameLadder::godrays);
}

// The scene height must be read before DropLadderAt overwrites it, because the drop and the
// reeling are both worked out from it.
void TempleGameLadder::OnCreate() {
    origY = transform->Position().y;
    sceneObject->SetActive(false);
}

// The tweens' callbacks write through this object, so they must not outlive it.
void TempleGameLadder::OnDestroy() {
    tween.Stop();
    lightTween.Stop();
}

// A new avatar model without an attach point of its own falls back to the common one.
Ref<Transform> TempleGameLadder::GetAvatarAttachPointFront(const BaseAvatar& avatar) const {
    return avatar.IsNewAvatarModel() && newAvatarAttachPointFront ? newAvatarAttachPointFront : avatarAttachPointFront;
}

Ref<Transform> TempleGameLadder::GetAvatarAttachPointBack(const BaseAvatar& avatar) const {
    return avatar.IsNewAvatarModel() && newAvatarAttachPointBack ? newAvatarAttachPointBack : avatarAttachPointBack;
}

Vec3 TempleGameLadder::Anchor() const {
    return ladderTopJoint ? ladderTopJoint->connectedAnchor : transform->Position();
}

void TempleGameLadder::SetAnchor(Vec3 point) {
    if (ladderTopJoint) ladderTopJoint->connectedAnchor = point;
}

void TempleGameLadder::DropLadderAt(Vec3 position, float dropAngle) {
    transform->SetPosition({position.x, ladderAnimHeightDown, position.z});
    transform->SetRotation(Math::AngleAxis(dropAngle, Math::UP) * transform->Rotation());
    if (skyLight) skyLight->transform->SetPosition({position.x, origY, position.z});
    sceneObject->SetActive(true);

    if (skyLight) {
        skyLight->sceneObject->SetActive(true);
        skyLight->intensity = 0;
        lightTween = TweenField(skyLight, skyLight->intensity, 1.0f, LIGHT_IN_SECONDS).Ease(Ease::CubicIn);
    }
    if (!ladderTopJoint) return;
    ladderTopJoint->autoConfigureConnectedAnchor = false;
    // Worked out only after the ladder is placed and turned, so the joint starts exactly where the
    // ladder's top now is.
    const Vec3 top = transform->TransformPoint(ladderTopJoint->anchor);
    SetAnchor(top);
    // With a scene height of 3 and ladderAnimHeightDown at 7.5, the anchor travels 3 - 7.5, that
    // is 4.5 units down.
    const Vec3 goal = top + Vec3(0, origY - ladderAnimHeightDown, 0);
    tween =
        TweenValue(
            this, [this] { return Anchor(); }, [this](Vec3 point) { SetAnchor(point); }, goal, ladderAnimDurationDown)
            .Ease(Ease::CubicOut);
}

void TempleGameLadder::ReelLadderUp(float delay, float lightDelay) {
    // Stopped first, or a drop still running would pull at the same anchor and light as the new
    // tweens.
    tween.Stop();
    lightTween.Stop();
    const Vec3 from = Anchor();
    // With ladderAnimHeightUp at 10 and the same scene height of 3, the anchor rises 7 units from
    // wherever the drop had brought it.
    const Vec3 goal{from.x, from.y + (ladderAnimHeightUp - origY), from.z};
    tween = TweenValue(
                this, [this] { return Anchor(); }, [this](Vec3 point) { SetAnchor(point); }, goal, ladderAnimDurationUp)
                .Delay(delay);
    if (skyLight)
        lightTween =
            TweenField(skyLight, skyLight->intensity, 0.0f, LIGHT_OUT_SECONDS).Delay(lightDelay).Ease(Ease::CubicIn);
    // Shares the light's delay, so the particles stop just as the light begins to fade.
    EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { StopParticles(); }, lightDelay);
}

void TempleGameLadder::StopParticles() {
    if (!godrays) return;
    for (const Ref<ParticleSystem>& system : godrays->sceneObject->GetComponentsInChildren<ParticleSystem>())
        system->Stop();
}

void TempleGameLadder::AttachAvatar(const BaseAvatar& avatar, Ref<SceneObject> carrier, Ref<Animator> animator,
                                    bool facingRight) {
    const Ref<RigidBody> body = carrier->GetOrAddComponent<RigidBody>();
    const Vec3 p = carrier->transform->Position();
    body->freezePosition = {};
    body->freezeRotation = {};
    body->useGravity = true;
    if (const Ref<Collider> collider = carrier->GetComponent<Collider>()) collider->SetEnabled(false);
    carrier->transform->SetPosition({p.x, p.y + GRAB_LIFT.y, facingRight ? p.z - GRAB_LIFT.z : p.z + GRAB_LIFT.z});
    // The body is released only after it has been shifted, and before the push, since a kinematic
    // body ignores forces.
    body->isKinematic = false;
    body->AddForce(attachImpulse, ForceMode::Impulse);
    // The joint comes after the shift because a fixed joint holds the bodies as they stand when it
    // is made. Without a front attach point no joint is made.
    if (const Ref<Transform> front = GetAvatarAttachPointFront(avatar)) {
        // The joint goes on the body that carries the grip.
        const Ref<RigidBody> ladderBody = front->GetComponentInParent<RigidBody>();
        const Ref<FixedJoint> grip = (ladderBody ? ladderBody->sceneObject : sceneObject)->AddComponent<FixedJoint>();
        grip->connectedBody = body;
    }
    if (animator) animator->SetTrigger("GrabLadder");
}

}
