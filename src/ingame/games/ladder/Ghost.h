#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Enum.h"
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
    /// Of the camera's view, in the world.
    Vec2 viewportSize{0};
    float radius = 0;
    float spinAngle = 0;
    float spinningSpeed = 0;
    double spinningEndTime = -1;
};

/// The climber. A move is a walk along the floor to the ladder nearest a point, and what the walk leads to: a climb, a
/// fall, or in high spirits a climb up every floor that is left. A move starts only while the ghost is idle.
class Ghost : public Component {
public:
    WENDRA_NESTED_ENUM(GhostState, int, IDLE, MOVING, CLIMBING, FALLING);
    /// What follows when a walk ends.
    enum class MoveType { NONE, CLIMB, FALL, CLIMB_TOP };

    static void Describe(Description<Ghost>& d);

    bool GhostIdle() const { return State == GhostState::IDLE; }

    /// Walks to the ladder nearest the target, or on the top floor to the target itself; ignored unless idle.
    void MoveGhost(Vec3 target, MoveType type);
    /// Up one floor, and until the ghost is idle again.
    Routine Climb(Vec3 near);
    /// A third of a floor up and down again, and dizzy for a while.
    Routine Fall(Vec3 near);
    /// Up every floor that is left.
    Routine ClimbTop(Vec3 near);
    /// Only the walk, which nothing waits for.
    Routine MoveTo(Vec3 near);

    bool PlayAdhdEffects() const { return adhdEffects; }
    /// The excited mode of the last climb, which also makes the ghost faster.
    void SetPlayAdhdEffects(bool value);
    /// When told to stop, it finishes its jump.
    void SetIsJumping(bool value);

    GhostState State = GhostState::IDLE;
    MoveType currentMoveType = MoveType::NONE;
    Ref<GhostEyes> eyes;

private:
    float Speed() const;
    bool IsOnTop() const;
    /// Each of the three ends in GhostMoveCompleted, which starts what follows.
    Routine PlayGhostHorizontalMoving(Vec3 position);
    Routine PlayGhostClimbing();
    Routine PlayGhostFalling();
    Routine PlayStunEffect();
    void GhostMoveCompleted();
    Wait UntilIdle() const;

    Ref<LadderGame> game;
    /// World units a second.
    float ghostMoveSpeed = 2;
    AudioClipPtr fallingSound;
    AudioClipPtr adhdAudioEffect;
    /// Plays the clips named by adhdAnimation and jumpingAnimation.
    Ref<AnimationPlayer> rootAnimation;
    std::string adhdAnimation = "Excited";
    std::string jumpingAnimation = "Jump";
    Ref<AnimationPlayer> stunnedAnimation;
    Ref<ParticleSystem> adhdParticles;
    Ref<ParticleSystem> stunnedParticles;
    bool adhdEffects = false;
    bool isJumping = false;
};

}

}
