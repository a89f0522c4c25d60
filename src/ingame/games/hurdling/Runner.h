#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

#include <array>
#include <optional>

namespace WendraGame {

class Animator;
class AnimatorLookAtTarget;
class AudioSource;
class BaseAvatarExpressions;
class Collider;
class EyeFollower;
class HurdlingGame;
class Hurdle;
class Label;
class ParticleSystem;
class RigidBody;

WENDRA_ENUM(RunnerState, int32_t, Waiting, Running, Jumping, HittingHurdle, Finishing, Stopped);

/// One runner of the hurdle race, the child's own figure in lane 0 or a computer runner in another lane. The race
/// moves it along +x with the race's slowed step with each pose; it jumps or stumbles at the hurdles of its lane, and
/// the child's runner starts the trial a little before each of its hurdles.
class Runner : public Component {
public:
    static constexpr AnimationId SPEED_HASH{"Speed"};
    static constexpr AnimationId JUMP_HASH{"JumpTrigger"};
    static constexpr AnimationId SUPER_JUMP_HASH{"SuperJumpTrigger"};
    static constexpr std::array<AnimationId, 4> HIT_HURDLE{"HitHurdle", "HitHurdle2", "HitHurdle3", "HitHurdle4"};

    static void Describe(Description<Runner>& d);

    /// Each time the race goes on, with each pose: `dt` is the race's step and `timeScale` its speed, which the clips
    /// follow. The figure is posed with all the clips' time since it was last posed.
    void UpdateRunner(float dt, const std::vector<Ref<Hurdle>>& hurdles, float timeScale);
    /// On a frame on which the race does not go on: the figure keeps its place and its pose, while its clips' time
    /// and its face's add up for the next pose.
    void Hold(float timeScale) { Pose(false, timeScale); }
    void Jump(bool superJump);
    void HitHurdle();
    /// The nearest standing hurdle of the runner's lane that it has not passed; empty when there is none.
    Ref<Hurdle> FindNearestHurdle(Vec3 position, const std::vector<Ref<Hurdle>>& hurdles) const;
    /// A distance lengthened by one frame of travel.
    float AdjustDistance(float dist, float dt) const { return Speed * SpeedMul * dt + dist; }
    void PlayJumpSound(bool landing);
    /// While it runs, the figure is seen from the side and in motion, and is drawn with the forms of a smaller one.
    void ShowRunning(bool running);
    void SetWinningExpression(Ref<Transform> target);
    void LookAtWinner(Ref<Runner> winner);

    Ref<Animator> GetAnimator() const { return animator; }
    Ref<AnimatorLookAtTarget> LookAt() const { return lookAt; }
    bool IsPlayer() const { return Index == 0; }

    int Index = 0;
    float Speed = 1;
    float SpeedMul = 1;
    Ref<HurdlingGame> GameModule;
    RunnerState State = RunnerState::Waiting;
    float FinishOffset = 1;

    // Set in the scene. The jump's height over its share of time, from 0 to 1.
    AnimationCurve jumpCurve = AnimationCurve::Smooth({{0, 0}, {0.5f, 0.5f}, {1, 0}});
    std::vector<AudioClipPtr> jumpSound;
    std::vector<AudioClipPtr> landingSound;
    Ref<SceneObject> landingParticlesPrefab;

private:
    void OnStart() override;
    void HandleApproachingHurdles(const std::vector<Ref<Hurdle>>& hurdles, float dt);
    void UpdateJump(float dt, Vec3 p, float& y);
    void UpdateStumble(float dt, Vec3 p);
    void UpdateFinish(float dt, Vec3 p);
    void ShowExpression(int expression, float seconds, bool hold = false);
    void Pose(bool pose, float timeScale);

    Ref<Animator> animator;
    Ref<AnimatorLookAtTarget> lookAt;
    Ref<ParticleSystem> landingParticles;
    Ref<Transform> shadowTransform;
    Vec3 origShadowPos{0};
    Ref<BaseAvatarExpressions> facialExpressions;
    Ref<AudioSource> audioSrc;
    Ref<EyeFollower> eyeFollower;
    /// The clips' time that has passed since the figure was last posed.
    float unposedSeconds = 0;
    /// The game's time that has passed since the face was last moved on, with the pose.
    float unposedFaceSeconds = 0;
    /// An expression to show from the next pose on.
    struct Expression {
        int name;
        float seconds;
        bool hold;
    };
    std::optional<Expression> pendingExpression;
    float animTime = 0;
    float animDuration = 1;
    float jumpHeight = 1;
    bool canStartTrial = false;
    float stumbleSpeed = 1;
    float stumbleAdvance = 0;
    bool jumpCheckDone = false;
    bool soundPlayed = false;
};

/// A hurdle of one lane. It stands until a runner hits it, then falls by physics for a moment, and is set up again
/// when its row moves to the front of the race.
class Hurdle : public Component {
public:
    static void Describe(Description<Hurdle>& d);

    void FallDown(Ref<Runner> runner);
    void UpdateHurdle(float dt);
    void ResetHurdle();

    int Index = 0;
    /// The four hurdles of its row, this one among them.
    std::vector<Ref<Hurdle>> HurdleSet;
    /// No runner reacts to it any more.
    bool Ignore = false;
    Vec3 OrigPosition{0};
    bool FallenDown = false;

    // Set in the scene.
    std::vector<AudioClipPtr> hitSound;
    Ref<ParticleSystem> hitParticles;

private:
    void OnCreate() override;
    void IgnoreRunner(bool ignore);

    float fallTime = 0;
    float fallDuration = 0.75f;
    Ref<RigidBody> body;
    Ref<Runner> hitRunner;
    Ref<Collider> ownCollider;
    Ref<AudioSource> audioSrc;
};

/// The race clock, "minutes:seconds.hundredths". It counts only while it is enabled.
class RunningTimer : public Component {
public:
    static void Describe(Description<RunningTimer>& d);

    void StartTimer() { SetEnabled(true); }
    /// Stops it, and shows the time it stopped at.
    void StopTimer();
    void ResetTimer();
    /// Writes the time into `out`, which holds at least 9 characters, and returns how many it wrote.
    static int Format(float seconds, char* out);

    float timer = 0;
    float CustomDeltaTime = 1.0f / 60;
    /// Written anew on the frame pacer's calm beat, ten times a second, rather than on every other steady beat.
    bool onCalmBeat = false;

    // Set in the scene.
    Ref<Label> timerText;
    bool useCustomDeltaTime = false;

private:
    void OnStart() override;
    void OnUpdate() override;
    void Draw();

    /// Otherwise the clock is written anew on every this many steady beats of the frame pacer.
    static constexpr std::int64_t SHOWN_BEATS = 2;

    std::array<char, 9> buf{};
    /// The beat on which it was last written.
    std::int64_t shownBeat = -1;
};

}
