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
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/cameras/CameraExtensions.h"

namespace WendraGame::laddergame {

WENDRA_COMPONENT(GhostEyes);

void GhostEyes::Describe(Description<GhostEyes>& d) {
    d.Field("eyeTravelDistance", &GhostEyes::eyeTravelDistance);
    d.Operation("Spin", &GhostEyes::Spin);
}

void GhostEyes::OnStart() {
    initPos = transform->LocalPosition();
    radius = GetComponent<SpriteRenderer>()->ShownSize().x * transform->LocalScale().x * eyeTravelDistance;
}

void GhostEyes::Spin(float duration) {
    spinningSpeed = 720 / duration;
    spinningEndTime = Time::time + duration;
    spinAngle = Math::SignedAngle(Vec2(0, 1), Vec2(transform->LocalPosition() - initPos));
}

Vec2 GhostEyes::Gaze() const {
    const Camera& camera = *Camera::Main();
    const float depth = -camera.transform->Position().z;
    const Vec3 point = target ? target->transform->Position() : CameraExtensions::MouseToWorldPoint(camera, depth);
    return Math::ClampMagnitude(Vec2(point - transform->Position()) * camera.HalfViewSize(depth).x, 1);
}

void GhostEyes::OnUpdate() {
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
    d.Field("excitedSound", &Ghost::excitedSound);
    d.Field("rootAnimation", &Ghost::rootAnimation);
    d.Field("stunnedAnimation", &Ghost::stunnedAnimation);
    d.Field("excitedParticles", &Ghost::excitedParticles);
    d.Field("stunnedParticles", &Ghost::stunnedParticles);
}

float Ghost::Speed() const {
    return excited ? ghostMoveSpeed * 1.5f : ghostMoveSpeed;
}

bool Ghost::IsOnTop() const {
    const Ref<Floor> floor = game->GetFloor(game->CurrentFloorId);
    if (!floor) Log::Error("Cannot find last floor: {}", game->CurrentFloorId);
    return !floor || floor->IsLastFloor;
}

Routine Ghost::MoveTo(Vec3 near) {
    State = GhostState::MOVING;
    const float x = IsOnTop() ? near.x : game->FindClosestLadder(near).x;
    const float distance = std::abs(x - transform->Position().x);
    if (distance > 0) co_await TweenPositionAxis(transform, 0, x, distance / Speed());
    // So that it stays by its ladder when the screen changes shape.
    GameObjectExtensions::SetLogicalPositionX(sceneObject, GameObjectExtensions::GetLogicalPositionX(sceneObject));
    State = GhostState::IDLE;
}

Routine Ghost::Climb(Vec3 near) {
    co_await MoveTo(near);
    if (game->levelEnded()) co_return;
    State = GhostState::CLIMBING;
    ++game->CurrentFloorId;
    co_await TweenPositionAxis(transform, 1, Floor::logicalHeight, Floor::logicalHeight / Speed()).Relative();
    State = GhostState::IDLE;
}

Routine Ghost::Fall(Vec3 near) {
    constexpr float HEIGHT = Floor::logicalHeight / 2;
    co_await MoveTo(near);
    if (game->levelEnded()) co_return;
    State = GhostState::FALLING;
    co_await TweenPositionAxis(transform, 1, HEIGHT, HEIGHT / Speed()).Relative().Ease(Ease::QuintOut);
    if (!game->trialBehaviour->feedback.repeatSoundAfterWrong) SoundEngine::Instance()->Play(fallingSound);
    co_await TweenPositionAxis(transform, 1, -HEIGHT, HEIGHT / Speed()).Relative().Ease(Ease::QuintIn);
    co_await PlayStunEffect();
    State = GhostState::IDLE;
}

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

Routine Ghost::ClimbTop(Vec3 near) {
    co_await Seconds(0.5);
    SetExcited(true);
    for (; !IsOnTop() && !game->levelEnded(); near = transform->Position())
        co_await Climb(near);
    SetExcited(false);
}

void Ghost::SetExcited(bool value) {
    excited = value;
    if (excited) {
        if (excitedSound) SoundEngine::Instance()->Play(excitedSound);
        rootAnimation->Play("Excited");
        excitedParticles->Play();
    } else {
        rootAnimation->Stop();
        rootAnimation->Sample("Excited");
        excitedParticles->Stop();
    }
}

void Ghost::SetIsJumping(bool value) {
    if (excited || std::exchange(isJumping, value) == value) return;
    if (isJumping)
        rootAnimation->Play("Jump");
    else
        rootAnimation->SetWrapMode(WrapMode::Once);
}

}
