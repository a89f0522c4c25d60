#include "ingame/games/balloon/BirdScript.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace balloongame {

namespace {

/// Neither too dark nor too pale to see against the sky.
Color RandomPlumage() {
    while (true) {
        const Color color{Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), 1};
        const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
        if (luminance >= 0.3f && luminance <= 0.9f) return color;
    }
}

}

WENDRA_COMPONENT(BirdScript);

void BirdScript::Describe(Description<BirdScript>& d) {
    d.Field("dashTime", &BirdScript::dashTime);
    d.Field("dazedAfterWrong", &BirdScript::dazedAfterWrong);
    d.Field("chirps", &BirdScript::chirps);
    d.Field("exclamationMark", &BirdScript::exclamationMark);
    d.Field("birdAnimation", &BirdScript::birdAnimation);
    d.Field("birdDash", &BirdScript::birdDash);
    d.Field("spriteRenderer", &BirdScript::spriteRenderer);
    d.Field("animationSpeed", &BirdScript::animationSpeed);
    d.Field("minTimeBeforeChirp", &BirdScript::minTimeBeforeChirp);
    d.Field("maxTimeBeforeChirp", &BirdScript::maxTimeBeforeChirp);
    d.Field("flyTimeInDirectionMin", &BirdScript::flyTimeInDirectionMin);
    d.Field("flyTimeInDirectionMax", &BirdScript::flyTimeInDirectionMax);
    d.Field("flightBoundX", &BirdScript::flightBoundX);
    d.Field("flightBoundMinY", &BirdScript::flightBoundMinY);
    d.Field("flightBoundMaxY", &BirdScript::flightBoundMaxY);
    d.Field("dazedBounceDistance", &BirdScript::dazedBounceDistance);
}

void BirdScript::OnCreate() {
    birdIdlePosition = transform->Position();
    spriteRenderer->color = RandomPlumage();
}

void BirdScript::OnStart() {
    StartRoutine(Chirp());
}

void BirdScript::OnUpdate() {
    if (flying && (timeToFly -= Time::deltaTime) < 0) BeginLeg();
    const auto frame = static_cast<size_t>(Time::time / animationSpeed);
    spriteRenderer->sprite = dashing ? birdDash : birdAnimation[frame % birdAnimation.size()];
}

void BirdScript::BeginLeg() {
    timeToFly = Random::Range(flyTimeInDirectionMin, flyTimeInDirectionMax);
    MoveTo(birdIdlePosition + Vec2(targetX, Random::Range(flightBoundMinY, flightBoundMaxY)), timeToFly);
    targetX = targetX > 0 ? -flightBoundX : flightBoundX;
}

void BirdScript::SetFlying(bool value) {
    flying = value;
    timeToFly = 0;
}

void BirdScript::SetFlipped(bool value) {
    spriteRenderer->transform->SetLocalScale({value ? -1 : 1, 1, 1});
}

void BirdScript::MoveTo(Vec2 position, float seconds, Ease ease) {
    SetFlipped(position.x > transform->Position().x);
    movement.Stop();
    movement = TweenPosition(transform, Vec3(position, transform->Position().z), seconds).Ease(ease);
}

void BirdScript::ChirpOnce() {
    if (!SoundEngine::Instance()->IsPlaying()) SoundEngine::Instance()->Play(Random::Pick(chirps), 0.25f);
}

Routine BirdScript::Chirp() {
    while (true) {
        co_await Seconds(Random::Range(minTimeBeforeChirp, maxTimeBeforeChirp));
        ChirpOnce();
    }
}

void BirdScript::Dash(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay) {
    flying = false;
    StartRoutine(DashRoutine(balloon, correct, std::move(listener), delay));
}

Routine BirdScript::DashRoutine(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay) {
    if (delay > 0) co_await Seconds(delay);
    if (!balloon) co_return;
    const Vec2 target = balloon->transform->Position();
    const Vec2 direction = target - Vec2(transform->Position());
    co_await DashTo(target);
    if (!balloon) co_return;
    listener(balloon, direction);
    if (!correct) co_await Seconds(dazedAfterWrong);
    if (!dashing) SetFlying(true);
}

Routine BirdScript::DashTo(Vec2 position) {
    flying = false;
    dashing = true;
    MoveTo(position, dashTime);
    co_await Seconds(dashTime);
    dashing = false;
}

Routine BirdScript::WrongAnswerAnimation() {
    const Vec2 bounce{Random::Range(-1.f, 1.f), Random::Range(0.f, 1.f)};
    MoveTo(Vec2(transform->Position()) + bounce * dazedBounceDistance, dazedAfterWrong / 2);
    TweenNumber(this, 0, 360, dazedAfterWrong / 2,
                [this](float angle) { transform->SetLocalEulerAngles({0, 0, angle}); });
    co_await Seconds(dazedAfterWrong);
}

Routine BirdScript::ChargeAhead() {
    co_await Seconds(0.5);
    co_await DashTo(Camera::Main()->ViewportToWorldPoint({0.3f, 0.6f, 0}));
    co_await Seconds(0.5);
    ChirpOnce();
    exclamationMark->SetActive(true);
    co_await Seconds(1.5);
    exclamationMark->SetActive(false);
    SetFlying(true);
}

void BirdScript::EndDash(Vec2 position, float seconds) {
    StopAllRoutines();
    flying = dashing = false;
    MoveTo(position, seconds);
    movement.OnComplete([this] { SetFlipped(false); });
}

}

}
