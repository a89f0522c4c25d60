/*
 * Moves the figures of the hurdle race, knocks over the hurdles they hit and writes the race
 * clock. UpdateRunner poses the figure, lets the handler of its state set speed and height, then
 * moves it once along x by Speed times SpeedMul. Near a hurdle, distances decide: the child's
 * runner starts a trial and jumps on its result, while the others draw lots. A hit sets off both
 * the runner's stumble and the hurdle's fall, and ResetHurdle must run before that hurdle can be
 * met again.
 */
#include "ingame/games/hurdling/Runner.h"

#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/motion/AnimatorLookAtTarget.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FramePacing.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/hurdling/HurdlingGame.h"
#include "ui/objects/GameObjectExtensions.h"

#include <utility>

namespace WendraGame {

WENDRA_COMPONENT(Runner);
WENDRA_COMPONENT(Hurdle);
WENDRA_COMPONENT(RunningTimer);

namespace {

// Where the runner's thresholds lie, in units before its hurdle.
constexpr float TRIAL_ARM_DISTANCE = 5;
constexpr float TRIAL_START_DISTANCE = 3;
// The child's runner jumps between this distance and LATEST_JUMP_DISTANCE; a computer runner makes
// its one decision on coming within it.
constexpr float DECISION_DISTANCE = 1.25f;
constexpr float LATEST_JUMP_DISTANCE = 0.6f;
constexpr float SUPER_JUMP_DISTANCE = 0.8f;
constexpr float HIT_DISTANCE = 0.4f;
constexpr float EXPRESSION_SECONDS = 4;
/// A running figure takes the forms of one this many times as high: the race's runners, up to about 190 pixels high
/// at 1280 by 720, those of a figure under 140, which may lie two pixels from its smooth surfaces rather than one.
constexpr float RUNNING_FIGURE_SHOWN_AS = 0.7f;

constexpr ExpressionName STUMBLE_FACES[] = {ExpressionName::Disappointed, ExpressionName::Sad, ExpressionName::Angry,
                                            ExpressionName::Surprised};

// An empty list gives an empty clip, so a caller has to check either the list or the result.
AudioClipPtr PickClip(const std::vector<AudioClipPtr>& clips) {
    return clips.empty() ? AudioClipPtr() : Random::Pick(clips);
}

}

void Runner::Describe(Description<Runner>& d) {
    d.Field("jumpCurve", &Runner::jumpCurve);
    d.Field("jumpSound", &Runner::jumpSound);
    d.Field("landingSound", &Runner::landingSound);
    d.Field("landingParticlesPrefab", &Runner::landingParticlesPrefab);
}

void Runner::OnStart() {
    animator = GetComponentInChildren<Animator>(Inactive::Include);
    if (animator) animator->fireEvents = false;
    if (landingParticlesPrefab) {
        const Ref<SceneObject> dust = Clone(landingParticlesPrefab, sceneObject);
        // The copy hangs under the runner, so it takes over the prefab's local place to keep the
        // same offset from the figure.
        dust->transform->SetLocalPosition(landingParticlesPrefab->transform->LocalPosition());
        dust->SetActive(true);
        landingParticles = dust->GetComponentInChildren<ParticleSystem>(Inactive::Include);
    }
    Speed = 1;
    State = RunnerState::Waiting;
    if (const Ref<SceneObject> shadow = sceneObject->FindChild("Shadow")) {
        shadowTransform = shadow->transform;
        origShadowPos = shadowTransform->LocalPosition();
    }
    facialExpressions = GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include);
    // Pose steps the face with the time it has saved up, so the component must not also advance by
    // itself.
    if (facialExpressions) facialExpressions->steppedByOwner = true;
    if (animator) lookAt = animator->sceneObject->GetOrAddComponent<AnimatorLookAtTarget>();
    // Every runner brakes at its own point past the line, so they do not all stop side by side.
    FinishOffset = Random::Range(1.0f, 2.0f);
    audioSrc = GetComponentInChildren<AudioSource>(Inactive::Include);
    if (audioSrc) audioSrc->SetEnabled(false);
    eyeFollower = GetComponentInChildren<EyeFollower>(Inactive::Include);
    if (eyeFollower) {
        eyeFollower->lookAtOffset = {0, 0.7f, 0};
        eyeFollower->steppedByOwner = true;
    }
}

void Runner::UpdateRunner(float dt, const std::vector<Ref<Hurdle>>& hurdles, float timeScale) {
    if (eyeFollower) eyeFollower->lookAtPosition = transform->Position() + Vec3(5, 0, 0);
    Pose(true, timeScale);
    // The position is read once and written once below. Only UpdateJump changes y, and a running
    // figure keeps the height it landed at, so the jump curve has to end at 0.
    const Vec3 p = transform->Position();
    float y = p.y;
    switch (State) {
    case RunnerState::Waiting:
        if (animator) animator->SetFloat(SPEED_HASH, 0);
        break;
    case RunnerState::Running:
        if (animator) animator->SetFloat(SPEED_HASH, Speed);
        HandleApproachingHurdles(hurdles, dt);
        // A runner that is in the air or stumbling as it passes the line gets here once it runs
        // again.
        if (GameModule->raceState == RaceState::Finishing && p.x > GameModule->FinishLinePos().x)
            State = RunnerState::Finishing;
        break;
    case RunnerState::Jumping: UpdateJump(dt, p, y); break;
    case RunnerState::HittingHurdle: UpdateStumble(dt, p); break;
    case RunnerState::Finishing: UpdateFinish(dt, p); break;
    case RunnerState::Stopped: break;
    }

    if (State != RunnerState::Waiting && State != RunnerState::Stopped)
        transform->SetPosition({p.x + Speed * SpeedMul * dt, y, p.z});

    // The shadow would rise with the figure, so its world height is put back to just above the
    // track. The local shift makes it slide away as under slanting light: at a height of 0.5 its x
    // is 1.5 less and its z 1 more.
    if (shadowTransform) {
        shadowTransform->SetLocalPosition({origShadowPos.x - 3 * y, origShadowPos.y, origShadowPos.z + 2 * y});
        Vec3 world = shadowTransform->Position();
        world.y = 0.01f;
        shadowTransform->SetPosition(world);
    }
}

// Between poses the animator is switched off, which holds the pose and the state machine as they are; the parameters
// and triggers set meanwhile take effect at the next pose. The face keeps its own time, at the game's speed, but is
// moved on with the pose, and shows a new expression from then on: a blink, a glance or a smile wearing off between
// poses would have the heads drawn anew in frames of their own.
void Runner::Pose(bool pose, float timeScale) {
    unposedFaceSeconds += Time::deltaTime;
    if (pose) {
        // The face gets all its saved time in one step: five held frames and the posing one, each
        // of 1/60 s, make a step of 0.1 s.
        const float face = std::exchange(unposedFaceSeconds, 0.0f);
        if (facialExpressions && pendingExpression) {
            facialExpressions->SetCurrentExpression(static_cast<ExpressionName>(pendingExpression->name),
                                                    pendingExpression->seconds);
            if (pendingExpression->hold) facialExpressions->holdExpression = true;
            pendingExpression.reset();
        }
        if (facialExpressions) facialExpressions->Step(face);
        if (eyeFollower) eyeFollower->Step(face);
    }
    if (!animator) return;
    const float frame = animator->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // Each frame is counted at the speed in force on it, so a change to slow motion between two
    // poses comes out right.
    unposedSeconds += frame * timeScale;
    animator->SetEnabled(pose);
    if (!pose) return;
    // The animator advances by the frame times its speed, so this quotient makes it catch up in
    // one go: two held frames and this one, all of equal length at full speed, give a speed of 3.
    // A frame of no length would divide by zero and takes the race's speed instead.
    animator->speed = frame > 0 ? unposedSeconds / frame : timeScale;
    unposedSeconds = 0;
}

void Runner::UpdateJump(float dt, Vec3 p, float& y) {
    // Time starts below zero, and the clamp keeps the figure on the ground until it reaches 0,
    // when the sound is due. soundPlayed keeps that sound to one per jump.
    animTime += dt;
    y = jumpCurve.Evaluate(std::clamp(animTime / animDuration, 0.0f, 1.0f)) * jumpHeight;
    if (animTime >= 0 && !soundPlayed) PlayJumpSound(false);
    if (animTime < animDuration) return;

    // From here on the code runs once per jump, on the step that lands.
    if (landingParticles) landingParticles->Play();
    PlayJumpSound(true);
    State = RunnerState::Running;
    if (!IsPlayer()) {
        // Negative behind the child: at 4 units behind, Speed becomes 1 + 0.2 = 1.2. When the
        // child must win, nobody gets this help.
        const float d = p.x - GameModule->PlayerPos().x;
        // A runner behind the child catches up a little after each landing.
        Speed = d < 0 ? 1 - 0.05f * d : 1;
        if (GameModule->PlayerMustWin) Speed = 1;
    }
    if (eyeFollower) eyeFollower->lookAt = {};
}

void Runner::UpdateStumble(float dt, Vec3 p) {
    animTime += dt;
    // For the first 0.7 of the stumble the figure stands or creeps, then it speeds up from
    // stumbleSpeed. The stumble ends 0.3 / 0.7, or about 43 percent, of the way to full speed:
    // from 0.75 it gets to about 0.86, and the lines below set the rest at once.
    const float k = 0.7f * animDuration;
    Speed = animTime < k ? stumbleAdvance : Math::Lerp(stumbleSpeed, 1.0f, std::clamp((animTime - k) / k, 0.0f, 1.0f));
    if (animator) animator->SetFloat(SPEED_HASH, Speed);
    if (animTime < animDuration) return;

    Speed = 1;
    State = RunnerState::Running;
    if (IsPlayer()) return;
    // The last check that holds wins, so their order matters. When the child must win, a runner 2
    // units ahead first gets 1.7 and then 1.3, while one behind stays at 1.7.
    const float d = p.x - GameModule->PlayerPos().x;
    SpeedMul = Random::Range(1.7f, 1.9f);
    if (d > 1 || GameModule->PlayerMustWin) SpeedMul = 1.7f;
    if (d > 0 && GameModule->PlayerMustWin) SpeedMul = 1.3f;
}

void Runner::UpdateFinish(float dt, Vec3 p) {
    if (p.x > GameModule->FinishLinePos().x + FinishOffset) {
        // The win goes to the first runner to reach its own braking point, 1 to 2 units past the
        // line. It is settled before the braking, so the winner gets the gentler brake from its
        // first step: from speed 1 it stops in about 0.66 s of race time, the others in about 0.58
        // s.
        if (!GameModule->Winner()) GameModule->SetWinner(this);
        Speed -= (GameModule->Winner() == this ? 1.5f : 1.7f) * dt;
        if (Speed <= 0.01f) {
            // The last step can take Speed below 0, and the animator is given it below.
            Speed = std::max(Speed, 0.0f);
            State = RunnerState::Stopped;
        }
    }
    if (animator) animator->SetFloat(SPEED_HASH, Speed);
}

Ref<Hurdle> Runner::FindNearestHurdle(Vec3 position, const std::vector<Ref<Hurdle>>& hurdles) const {
    Ref<Hurdle> nearest;
    float best = Math::INFINITE;
    for (const Ref<Hurdle>& hurdle : hurdles) {
        // Hurdles marked Ignore are not skipped here. One that is being jumped stays the nearest
        // until it is passed, which keeps the runner from reacting to the next one too early.
        if (!hurdle || hurdle->Index != Index || hurdle->FallenDown) continue;
        const float ahead = hurdle->transform->Position().x - position.x;
        if (ahead >= 0 && ahead < best) {
            best = ahead;
            nearest = hurdle;
        }
    }
    return nearest;
}

void Runner::HandleApproachingHurdles(const std::vector<Ref<Hurdle>>& hurdles, float dt) {
    const Ref<Hurdle> hurdle = FindNearestHurdle(transform->Position(), hurdles);
    if (!hurdle || hurdle->Ignore) return;
    if (eyeFollower) eyeFollower->lookAt = hurdle->transform;

    // The thresholds below are lengthened by one step of travel, so a long step does not carry the
    // runner past them unnoticed: at Speed 1, SpeedMul 1.7 and a step of 0.05, the hit distance
    // grows from 0.4 to 0.485.
    const float h = hurdle->transform->Position().x - transform->Position().x;
    HurdlingGame& race = *GameModule;
    if (IsPlayer()) {
        // A trial has to be armed from afar while the race runs. Starting one disarms it, so the
        // same hurdle cannot start a second when the race goes on close before it.
        if (h > AdjustDistance(TRIAL_ARM_DISTANCE, dt) && race.raceState == RaceState::Running) canStartTrial = true;
    } else if (!jumpCheckDone && h < AdjustDistance(DECISION_DISTANCE, dt)) {
        // Half the time at first; more often behind the child, less often ahead of it.
        float v = Random::Value();
        // One unit behind the child adds 0.25, for a jump in 75 percent of cases; two units ahead
        // takes off 0.1, for 40 percent.
        const float d = transform->Position().x - race.PlayerPos().x;
        v -= d * (d < 0 ? 0.25f : 0.05f);
        bool mayJump = true;
        // Ahead of the child a runner now hits every hurdle it decides on. Behind, halving the
        // value makes jumps rarer: one unit behind, the chance falls from 75 to 25 percent.
        if (race.PlayerMustWin) {
            if (d > 0)
                mayJump = false;
            else
                v *= 0.5f;
        }
        if (mayJump && v >= 0.5f) {
            Jump(Random::Value() < 0.25f);
            hurdle->Ignore = true;
            return;
        }
        // Remembers the refusal until the hurdle is hit. Drawing again on every step would let
        // nearly every runner jump in the end.
        jumpCheckDone = true;
    }

    if (!hurdle->Ignore && h < AdjustDistance(HIT_DISTANCE, dt)) {
        hurdle->FallDown(this);
        // This also rules out a trial and a jump in the checks below, in the same step.
        hurdle->Ignore = true;
        jumpCheckDone = false;
        HitHurdle();
    }
    if (!IsPlayer()) return;

    if (h < AdjustDistance(TRIAL_START_DISTANCE, dt) && !hurdle->Ignore && canStartTrial && race.NeedToGenerateTrial &&
        race.raceState == RaceState::Running && !race.activeTrial()) {
        race.trialBehaviour()->StartTrial(0);
        race.raceState = RaceState::InTrial;
        canStartTrial = false;
    }
    // A right answer given early waits until the runner is within 1.25 units. One that comes at
    // 0.6 units or less is too late for a jump, and the runner goes on to hit the hurdle at 0.4.
    if (h > AdjustDistance(LATEST_JUMP_DISTANCE, dt) && h < AdjustDistance(DECISION_DISTANCE, dt) && !hurdle->Ignore &&
        race.trialResult() == TrialResult::CorrectOnFirst) {
        Jump(h > AdjustDistance(SUPER_JUMP_DISTANCE, dt) && Random::Value() < 0.25f);
        hurdle->Ignore = true;
    }
}

void Runner::Jump(bool superJump) {
    if (animator) animator->SetTrigger(superJump ? SUPER_JUMP_HASH : JUMP_HASH);
    State = RunnerState::Jumping;
    // The lead-in holds the curve at its start while the figure crouches.
    animTime = superJump ? -0.35f : -0.15f;
    // The lead-in comes on top of this: a plain jump takes 0.15 + 0.9 = 1.05 s of race time, a
    // super jump 0.35 + 0.8 = 1.15 s.
    animDuration = superJump ? 0.8f : 0.9f;
    // Multiplies the curve, whose default peak is 0.5, so the figure rises 0.5 or 0.75 units with
    // it.
    jumpHeight = superJump ? 1.5f : 1.0f;
    ShowExpression(superJump ? static_cast<int>(ExpressionName::Laugh) : static_cast<int>(ExpressionName::Smile),
                   EXPRESSION_SECONDS);
    soundPlayed = false;
}

void Runner::HitHurdle() {
    // Indexes the four stumble triggers, so it must stay within 0 to 3.
    const int n = Random::Range(0, 4);
    if (animator) animator->SetTrigger(HIT_HURDLE[n]);
    animTime = 0;
    State = RunnerState::HittingHurdle;
    animDuration = n == 3 ? 1.25f : 1.1f;
    // The speed from which the runner recovers, not the one it stumbles at: 0.7 to 0.8 after
    // running at 1.
    stumbleSpeed = Speed - Random::Range(0.2f, 0.3f);
    // Only the fourth stumble keeps the figure creeping on.
    stumbleAdvance = n == 3 ? 0.4f : 0;
    ShowExpression(static_cast<int>(Random::Pick(STUMBLE_FACES)), EXPRESSION_SECONDS);
}

void Runner::ShowRunning(bool running) {
    for (const Ref<FigureDetail>& figure : GetComponentsInChildren<FigureDetail>(Inactive::Include))
        figure->shownAs = running ? RUNNING_FIGURE_SHOWN_AS : 1;
}

void Runner::ShowExpression(int expression, float seconds, bool hold) {
    // Only the latest expression is kept; a second one before the next pose replaces the first.
    if (facialExpressions) pendingExpression = Expression{expression, seconds, hold};
}

void Runner::PlayJumpSound(bool landing) {
    // Set before the checks, so that a runner without sounds does not try again on each step of
    // the jump.
    soundPlayed = true;
    if (jumpSound.empty() || !audioSrc) return;
    const AudioClipPtr clip = PickClip(landing ? landingSound : jumpSound);
    if (!clip) return;
    audioSrc->SetEnabled(true);
    audioSrc->SetClip(clip);
    audioSrc->pitch = Random::Range(0.9f, 1.1f);
    audioSrc->Play();
}

void Runner::SetWinningExpression(Ref<Transform> target) {
    ShowExpression(static_cast<int>(ExpressionName::Laugh), EXPRESSION_SECONDS, true);
    if (eyeFollower) {
        eyeFollower->lookAt = target;
        eyeFollower->lookAtOffset = {0, -1.25f, 0};
    }
}

// The winner must not be null, as it is used without a check.
void Runner::LookAtWinner(Ref<Runner> winner) {
    if (lookAt) {
        lookAt->lookAtBodyWeight = 0.2f;
        lookAt->lookAtHeadWeight = 0.5f;
        lookAt->StartLookingAt(winner->transform, Random::Range(0.33f, 0.7f));
        lookAt->SetCurrentLookAtTargetPos(transform->Position() + Vec3(2, 0.7f, 0));
    }
    ShowExpression(static_cast<int>(Random::Value() < 0.5f ? ExpressionName::Disappointed : ExpressionName::Sad),
                   EXPRESSION_SECONDS, true);
    if (eyeFollower) eyeFollower->lookAt = winner->transform;
}

void Hurdle::Describe(Description<Hurdle>& d) {
    d.Field("hitSound", &Hurdle::hitSound);
    d.Field("hitParticles", &Hurdle::hitParticles);
}

void Hurdle::OnCreate() {
    body = GetComponent<RigidBody>();
    ownCollider = GetComponentInChildren<Collider>(Inactive::Include);
    audioSrc = GetComponent<AudioSource>();
    if (audioSrc) audioSrc->SetEnabled(false);
}

// Concerns only the runner that hit the hurdle last, and does nothing before the first hit.
void Hurdle::IgnoreRunner(bool ignore) {
    if (!hitRunner || !ownCollider) return;
    if (const Ref<Collider> runnerCollider = hitRunner->GetComponentInChildren<Collider>(Inactive::Include))
        ownCollider->IgnoreCollision(runnerCollider, ignore);
}

void Hurdle::FallDown(Ref<Runner> runner) {
    FallenDown = true;
    // Must be set before IgnoreRunner below, which looks up the collider of this runner.
    hitRunner = runner;
    fallTime = 0;
    fallDuration = 0.75f;
    float f = Random::Range(0.6f, 0.8f);
    // On a slow device a long frame would fling the hurdle far.
    if (Time::unscaledDeltaTime > 0.05f) {
        // Leaves a fall of 0.075 s and a push of 0.06 to 0.08 before the runner's speed is counted
        // in.
        fallDuration *= 0.1f;
        f *= 0.1f;
    }
    IgnoreRunner(false);
    if (body) {
        // A kinematic body does not respond to forces, so this has to come before the push.
        body->isKinematic = false;
        body->WakeUp();
        // Pushing 3 units above the hurdle's origin tips it over rather than sliding it, and the
        // random sideways offset twists it a little. A faster runner pushes harder.
        body->AddForceAtPosition({f * runner->Speed * runner->SpeedMul, 0, 0},
                                 transform->Position() + Vec3(0, 3, Random::Range(-0.5f, 0.5f)), ForceMode::Impulse);
    }
    if (audioSrc && !hitSound.empty()) {
        audioSrc->SetEnabled(true);
        audioSrc->SetClip(PickClip(hitSound));
        audioSrc->pitch = Random::Range(0.9f, 1.1f);
        audioSrc->Play();
    }
    if (hitParticles) hitParticles->Play();
}

void Hurdle::UpdateHurdle(float dt) {
    if (!FallenDown || fallTime >= fallDuration) return;
    fallTime += dt;
    // Reached once per fall. From then on the runner passes through the fallen hurdle instead of
    // being blocked by it.
    if (fallTime >= fallDuration) IgnoreRunner(true);
}

void Hurdle::ResetHurdle() {
    FallenDown = false;
    Ignore = false;
    transform->SetRotation(Math::NO_ROTATION);
    // Keeps x, which belongs to the row's place on the track, and undoes the height and sideways
    // drift of the fall.
    transform->SetPosition({transform->Position().x, 0, OrigPosition.z});
    if (body) {
        // Speed left over from the last fall would otherwise carry into the next one.
        body->velocity = Vec3(0);
        body->angularVelocity = Vec3(0);
        body->isKinematic = true;
        body->Sleep();
    }
    if (audioSrc) audioSrc->SetEnabled(false);
    if (hitParticles) hitParticles->Stop();
}

void RunningTimer::Describe(Description<RunningTimer>& d) {
    d.Field("timerText", &RunningTimer::timerText);
    d.Field("useCustomDeltaTime", &RunningTimer::useCustomDeltaTime);
}

void RunningTimer::OnStart() {
    // The clock stands still until StartTimer, which therefore has to come after this.
    SetEnabled(false);
    timer = 0;
    Draw();
}

void RunningTimer::OnUpdate() {
    timer += useCustomDeltaTime ? CustomDeltaTime : Time::deltaTime;
    // Its hundredths turn ten times a second in slow motion and a hundred at full speed; the frame pacer would show
    // each turn on its steady beat, in slow motion in a frame of its own between the figures' poses. Written on the
    // beats on which the figures are posed, its turns are drawn with them.
    const double now = Engine::PresentationTime();
    // Halving whole beats makes two neighbours equal: 10 and 11 both give 5, so the text changes
    // on every second beat.
    const std::int64_t beat = onCalmBeat ? PictureProbe::BeatAt(now) : PictureProbe::SteadyBeatAt(now) / SHOWN_BEATS;
    if (beat != std::exchange(shownBeat, beat)) Draw();
}

void RunningTimer::StopTimer() {
    SetEnabled(false);
    // The text may be up to a beat behind the count, so the final time is written once more.
    Draw();
}

void RunningTimer::ResetTimer() {
    timer = 0;
    Draw();
}

// 75.5 seconds give "01:15.50". Fractions are cut, not rounded, so 0.999 shows as 00.99. Minutes
// stop at 999, which keeps the text within 9 characters; no closing zero is written, so callers
// need the returned length.
int RunningTimer::Format(float seconds, char* out) {
    constexpr char NUMBERS[] = "0123456789";
    int at = 0;
    const auto write = [&](int value) {
        if (value >= 100) out[at++] = NUMBERS[value / 100];
        out[at++] = NUMBERS[value / 10 % 10];
        out[at++] = NUMBERS[value % 10];
    };
    const float time = std::max(seconds, 0.0f);
    write(std::min(999, static_cast<int>(time / 60)));
    out[at++] = ':';
    write(static_cast<int>(std::fmod(time, 60.0f)));
    out[at++] = '.';
    write(static_cast<int>(time * 100) % 100);
    return at;
}

void RunningTimer::Draw() {
    const int length = Format(timer, buf.data());
    // Assigning into the same string keeps its storage: the clock allocates nothing per frame.
    if (timerText) timerText->text.assign(buf.data(), static_cast<size_t>(length));
}

}
