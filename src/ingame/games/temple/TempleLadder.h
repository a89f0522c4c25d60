#pragma once

#include "engine/tween/Tween.h"

namespace WendraGame {
class Animator;
class BaseAvatar;
class Light;
class ParticleSystem;
class SixAxisJoint;
}

namespace WendraGame::templegame {

/// The rope ladder of the ending. It hangs from a joint at its top, so moving the joint's anchor lowers it or reels
/// it up, and it sways as it goes; the avatar grabs it and hangs from it by a second joint.
class TempleGameLadder : public Component {
public:
    static void Describe(Description<TempleGameLadder>& d);

    /// While it is being lowered or reeled up.
    bool Animating() const { return tween.IsRunning(); }
    Ref<Transform> GetAvatarAttachPointFront(const BaseAvatar& avatar) const;
    Ref<Transform> GetAvatarAttachPointBack(const BaseAvatar& avatar) const;
    /// Shows the ladder above the place and lowers it there, turned by the angle about the upright.
    void DropLadderAt(Vec3 position, float dropAngle);
    void ReelLadderUp(float delay, float lightDelay);
    void StopParticles();
    /// `carrier` is the object that moves the figure and carries its body.
    void AttachAvatar(const BaseAvatar& avatar, Ref<SceneObject> carrier, Ref<Animator> animator, bool facingRight);

    Ref<Light> skyLight;
    Ref<SixAxisJoint> ladderTopJoint;
    Ref<Transform> avatarAttachPointFront;
    Ref<Transform> avatarAttachPointBack;
    Ref<Transform> newAvatarAttachPointFront;
    Ref<Transform> newAvatarAttachPointBack;
    Ref<Transform> ladderSideMarker;
    float ladderAnimHeightDown = 7.5f;
    float ladderAnimHeightUp = 10;
    float ladderAnimDurationDown = 2;
    float ladderAnimDurationUp = 2;
    Vec3 attachImpulse{0, 0, 10};
    Ref<ParticleSystem> godrays;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Vec3 Anchor() const;
    void SetAnchor(Vec3 point);

    float origY = 0;
    Tween tween;
    Tween lightTween;
};

}
