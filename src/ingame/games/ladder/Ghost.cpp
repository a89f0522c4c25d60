/*
 * Walks, climbs and drops the ghost through a chain of routines, and places its pupils on each
 * update. A move enters at MoveGhost, which notes in currentMoveType what is to follow the walk.
 * When a walk, climb or fall ends, GhostMoveCompleted reads that note and State, then starts the
 * next routine or makes the ghost idle. Climb, Fall and ClimbTop wait for the idle state, while
 * MoveTo returns at once. Climbing also advances the game's CurrentFloorId, by which floors are
 * looked up here.
 */
#include "ingame/games/ladder/Ghost.h"

#include "core/math/VectorExtensions.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/games/ladder/LadderGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/cameras/CameraExtensions.h"

namespace WendraGame::laddergame {

WENDRA_COMPONENT(GhostEyes);

void GhostEyes::Describe(Description<GhostEyes>& d) {
    d.Field("eyeTravelDistance", &GhostEyes::eyeTravelDistance);
    d.Operation("Spin", &GhostEyes::Spin);
}

void GhostEyes::OnStart() {
    const Camera& camera = *Camera::Main();
    const float depth = -camera.transform->Position().z;
    viewportSize = Vec2(camera.ViewportToWorldPoint({1, 1, depth}) - camera.ViewportToWorldPoint({0, 0, depth}));
    initPos = transform->LocalPosition();
    // A sprite shown 2 wide, at scale 0.5 and a travel share of 0.1, gives a radius of 0.1.
    radius = GetComponent<SpriteRenderer>()->ShownSize().x * transform->LocalScale().x * eyeTravelDistance;
}

// Sets the speed so that 720 degrees fill the duration, which must be above zero: 1.5 seconds give
// 480 degrees a second. The angle starts from where the pupils are now, measured from straight up
// as in OnUpdate, so the roll begins without a jump in direction.
void GhostEyes::Spin(float duration) {
    spinningSpeed = 720 / duration;
    spinningEndTime = Time::time + duration;
    spinAngle = Math::SignedAngle(Vec2(0, 1), Vec2(transform->LocalPosition() - initPos));
}

Vec2 GhostEyes::Gaze() const {
    const Camera& camera = *Camera::Main();
    const float depth = -camera.transform->Position().z;
    const Vec3 point = target ? target->transform->Position() : CameraExtensions::MouseToWorldPoint(camera, depth);
    // The clamp keeps the pupils within radius of their resting place, however far away the point
    // is.
    return Math::ClampMagnitude(Vec2(point - transform->Position()) * (viewportSize.x * 0.5f), 1);
}

void GhostEyes::OnUpdate() {
    // The angle keeps advancing after a roll, but it is used only until spinningEndTime, and the
    // next Spin sets it afresh.
    spinAngle += spinningSpeed * Time::deltaTime;
    const bool isSpinning = Time::time <= spinningEndTime;
    const Vec3 direction = isSpinning ? Math::AngleAxis(spinAngle, Math::FORWARD) * Math::UP : Vec3(Gaze(), 0);
    transform->SetLocalPosition(initPos + direction * radius);
}

WENDRA_COMPONENT(Ghost);

void Ghost::Describe(Description<Ghost>& d) {
    d.Field("game", &Ghost::game);
    d.Field("eyes", &Ghost::eyes);
    d.Field("ghostMoveSpeed", &Ghost::ghostMoveSpeed);
    d.Field("fallingSound", &Ghost::fallingSound);
    d.Field("adhdAudioEffect", &Ghost::adhdAudioEffect);
    d.Field("rootAnimation", &Ghost::rootAnimation);
    d.Field("adhdAnimation", &Ghost::adhdAnimation);
    d.Field("jumpingAnimation", &Ghost::jumpingAnimation);
    d.Field("stunnedAnimation", &Ghost::stunnedAnimation);
    d.Field("adhdParticles", &Ghost::adhdParticles);
    d.Field("stunnedParticles", &Ghost::stunnedParticles);
}

float Ghost::Speed() const {
    return adhdEffects ? ghostMoveSpeed * 1.5f : ghostMoveSpeed;
}

// A floor that cannot be found counts as not the top, so MoveGhost then goes by ladders.
bool Ghost::IsOnTop() const {
    const Ref<Floor> floor = game->GetFloor(game->CurrentFloorId);
    return floor && floor->IsLastFloor;
}

/// A move that the level's end cut short leaves the ghost busy, so that is not waited for.
Wait Ghost::UntilIdle() const {
    return While([this] { return !GhostIdle() && !game->levelEnded(); });
}

// A call while the ghost is busy is dropped, not queued. On the top floor only the target's x is
// used, so the ghost keeps its height and depth. The type is stored before the walk starts because
// GhostMoveCompleted reads it when the walk ends.
void Ghost::MoveGhost(Vec3 target, MoveType type) {
    if (State != GhostState::IDLE) return;
    const Vec3 destination = IsOnTop() ? WithX(transform->Position(), target.x) : game->FindClosestLadder(target);
    currentMoveType = type;
    StartRoutine(PlayGhostHorizontalMoving(destination));
}

// State stays off IDLE between the walk and the climb, so one wait covers both. If the ghost was
// already busy, this waits for the move under way and adds no climb.
Routine Ghost::Climb(Vec3 near) {
    MoveGhost(near, MoveType::CLIMB);
    co_await UntilIdle();
}

Routine Ghost::Fall(Vec3 near) {
    MoveGhost(near, MoveType::FALL);
    co_await UntilIdle();
}

Routine Ghost::ClimbTop(Vec3 near) {
    co_await Seconds(0.5);
    // Must come before MoveGhost: a walk fixes its duration from Speed() when it starts, and the
    // first one should already be fast.
    SetPlayAdhdEffects(true);
    MoveGhost(near, MoveType::CLIMB_TOP);
    co_await UntilIdle();
    SetPlayAdhdEffects(false);
}

Routine Ghost::MoveTo(Vec3 near) {
    MoveGhost(near, MoveType::NONE);
    co_return;
}

// The duration follows from the distance, so 3 units at speed 2 take 1.5 seconds. A ghost already
// in place skips the tween, but still reports completion, or the climb or fall due next would not
// start.
Routine Ghost::PlayGhostHorizontalMoving(Vec3 position) {
    State = GhostState::MOVING;
    const float distance = std::abs(position.x - transform->Position().x);
    if (distance > std::numeric_limits<float>::denorm_min()) {
        co_await TweenPositionAxis(transform, 0, position.x, distance / Speed());
        // So that it stays by its ladder when the screen changes shape.
        GameObjectExtensions::SetLogicalPositionX(sceneObject, GameObjectExtensions::GetLogicalPositionX(sceneObject));
    }
    GhostMoveCompleted();
}

Routine Ghost::PlayGhostClimbing() {
    // Counted up before the tween, so that GhostMoveCompleted finds the floor just reached.
    ++game->CurrentFloorId;
    State = GhostState::CLIMBING;
    co_await TweenPositionAxis(transform, 1, Floor::logicalHeight, Floor::logicalHeight / Speed()).Relative();
    GhostMoveCompleted();
}

// Rises half a floor, slowing towards the peak, and drops back with gathering speed; both legs
// together last as long as a climb of one floor. In an unexpected state it still reports
// completion, so that whoever waits in UntilIdle is not left hanging.
Routine Ghost::PlayGhostFalling() {
    constexpr float HEIGHT = Floor::logicalHeight / 2;
    if (State != GhostState::FALLING) {
        Log::Error("Unexpected ghost state: {}", EnumName(State));
        GhostMoveCompleted();
        co_return;
    }
    co_await TweenPositionAxis(transform, 1, HEIGHT, HEIGHT / Speed()).Relative().Ease(Ease::QuintOut);
    if (!game->trialBehaviour()->feedback.repeatSoundAfterWrong) SoundEngine::Instance()->Play(fallingSound);
    co_await TweenPositionAxis(transform, 1, -HEIGHT, HEIGHT / Speed()).Relative().Ease(Ease::QuintIn);
    co_await PlayStunEffect();
    GhostMoveCompleted();
}

// The roll of the eyes and the wait share one length, so the ghost stays busy until its pupils
// settle. Without a stunnedAnimation the particles are left out too, but the eyes still roll and
// the wait remains.
Routine Ghost::PlayStunEffect() {
    constexpr float STUN_SECONDS = 1.5f;
    if (stunnedAnimation) {
        stunnedParticles->Clear();
        stunnedParticles->Play();
        stunnedAnimation->Stop();
        stunnedAnimation->Play();
    }
    eyes->Spin(STUN_SECONDS);
    co_await Seconds(STUN_SECONDS);
}

// Picks the next step after a walk, climb or fall. CLIMB and FALL reset the type to NONE before
// their second routine, so its completion leads to IDLE. CLIMB_TOP keeps its type and alternates:
// from floor 5 with the last floor at 7, it walks, climbs to 6, walks, climbs to 7 and goes idle.
// Once the level has ended nothing more starts and State stays as it is.
void Ghost::GhostMoveCompleted() {
    if (game->levelEnded()) return;
    switch (currentMoveType) {
    case MoveType::NONE: State = GhostState::IDLE; return;
    case MoveType::CLIMB:
        currentMoveType = MoveType::NONE;
        StartRoutine(PlayGhostClimbing());
        return;
    case MoveType::FALL:
        // Set before the routine starts, since PlayGhostFalling refuses any other state.
        State = GhostState::FALLING;
        currentMoveType = MoveType::NONE;
        StartRoutine(PlayGhostFalling());
        return;
    case MoveType::CLIMB_TOP: break;
    }

    // The last climb stays a CLIMB_TOP from floor to floor.
    if (State == GhostState::MOVING) {
        StartRoutine(PlayGhostClimbing());
    } else if (State == GhostState::CLIMBING) {
        const Ref<Floor> floor = game->GetFloor(game->CurrentFloorId);
        if (!floor) Log::Error("Cannot find last floor: {}", game->CurrentFloorId);
        if (floor && !floor->IsLastFloor) {
            StartRoutine(PlayGhostHorizontalMoving(game->FindClosestLadder(transform->Position())));
            return;
        }
        State = GhostState::IDLE;
        currentMoveType = MoveType::NONE;
    }
}

void Ghost::SetPlayAdhdEffects(bool value) {
    // Repeating the current value does nothing, so the sound and animation do not start over.
    if (std::exchange(adhdEffects, value) == value) return;
    if (adhdEffects) {
        if (adhdAudioEffect) SoundEngine::Instance()->Play(adhdAudioEffect);
        rootAnimation->Play(adhdAnimation);
        adhdParticles->Play();
    } else {
        rootAnimation->Stop();
        rootAnimation->Sample(adhdAnimation);
        adhdParticles->Stop();
    }
}

void Ghost::SetIsJumping(bool value) {
    // In the excited mode the request is dropped before isJumping changes, so a caller must ask
    // again once that mode is off.
    if (adhdEffects || std::exchange(isJumping, value) == value) return;
    if (isJumping)
        rootAnimation->Play(jumpingAnimation);
    else
        rootAnimation->SetWrapMode(WrapMode::Once);
}

}
