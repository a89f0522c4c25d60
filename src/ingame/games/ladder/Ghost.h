#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class AnimationPlayer;
class ParticleSystem;

namespace laddergame {

class LadderGame;

/// The ghost's pupils. They look at a target or else at the pointer, and roll when the ghost is dizzy.
class GhostEyes : public Component {
public:
    static void Describe(Description<GhostEyes>& d);

    void StareAt(Ref<SceneObject> object) { target = object; }
    /// Two full turns.
    void Spin(float duration);

    /// How far they move, as a share of their sprite's width.
    float eyeTravelDistance = 0.1f;

private:
    void OnStart() override;
    void OnUpdate() override;
    Vec2 Gaze() const;

    Ref<SceneObject> target;
    Vec3 initPos{0};
    float radius = 0;
    float spinAngle = 0;
    float spinningSpeed = 0;
    double spinningEndTime = -1;
};

/// The climber. Each move begins with a walk to the ladder nearest a point; start one only while the ghost is idle.
class Ghost : public Component {
public:
    enum class GhostState { IDLE, MOVING, CLIMBING, FALLING };

    static void Describe(Description<Ghost>& d);

    bool GhostIdle() const { return State == GhostState::IDLE; }

    /// Up one floor.
    Routine Climb(Vec3 near);
    /// Half-way up and down again, and dizzy for a while.
    Routine Fall(Vec3 near);
    /// In high spirits up every floor that is left.
    Routine ClimbTop(Vec3 near);
    /// Only the walk; on the top floor, which has no ladders, to the point itself.
    Routine MoveTo(Vec3 near);

    /// When told to stop, it finishes its jump.
    void SetIsJumping(bool value);

    GhostState State = GhostState::IDLE;
    Ref<GhostEyes> eyes;

private:
    float Speed() const;
    bool IsOnTop() const;
    Routine PlayStunEffect();
    void SetExcited(bool value);

    Ref<LadderGame> game;
    /// World units a second.
    float ghostMoveSpeed = 2;
    AudioClipPtr fallingSound;
    AudioClipPtr excitedSound;
    /// Has the clips "Excited" and "Jump".
    Ref<AnimationPlayer> rootAnimation;
    Ref<AnimationPlayer> stunnedAnimation;
    Ref<ParticleSystem> excitedParticles;
    Ref<ParticleSystem> stunnedParticles;
    bool excited = false;
    bool isJumping = false;
};

}

}
