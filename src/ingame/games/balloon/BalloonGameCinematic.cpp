#include "ingame/games/balloon/BalloonGameCinematic.h"

#include "avatar/PlayerAvatar.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "ingame/games/balloon/BalloonGame.h"
#include "ingame/games/balloon/BirdScript.h"

#include <numeric>

namespace WendraGame {

namespace balloongame {

namespace {

constexpr float CLOSE_UP_SIZE = 0.45f;
constexpr Vec2 BIRD_STOP{-0.9f, -0.25f};

Vec3 CameraOver(Vec2 point) {
    return {point, Camera::Main()->transform->Position().z};
}

}

WENDRA_COMPONENT(BalloonGameCinematic);

void BalloonGameCinematic::Describe(Description<BalloonGameCinematic>& d) {
    d.Field("startCinematicTimes", &BalloonGameCinematic::startCinematicTimes);
    d.Field("birdFlockDuration", &BalloonGameCinematic::birdFlockDuration);
    d.Field("scream", &BalloonGameCinematic::scream);
    d.Field("endCheer", &BalloonGameCinematic::endCheer);
    d.Field("birdTemplate", &BalloonGameCinematic::birdTemplate);
    d.Field("skipButton", &BalloonGameCinematic::skipButton);
    d.Operation("SkipCinematic", &BalloonGameCinematic::SkipCinematic);
}

void BalloonGameCinematic::OnCreate() {
    balloonGame = GetComponent<BalloonGame>();
}

void BalloonGameCinematic::ShowStartCinematic(CinematicEnded listener) {
    cinematicEndListener = std::move(listener);
    skipButton->SetActive(true);
    opening = StartRoutine(LevelStartCinematic());
}

Routine BalloonGameCinematic::LevelStartCinematic() {
    const auto [flight, cry, retreat] = startCinematicTimes;
    const Ref<Camera> camera = Camera::Main();
    const Ref<BirdScript> bird = balloonGame->aidingBird;
    camera->orthographicSize = CLOSE_UP_SIZE;
    camera->transform->SetPosition(CameraOver(bird->transform->Position()));
    bird->MoveTo(BIRD_STOP, flight, Ease::Linear);
    co_await TweenPosition(camera->transform, CameraOver(BIRD_STOP), flight);

    bird->exclamationMark->SetActive(true);
    SoundEngine::Instance()->Play(scream);
    co_await Seconds(cry);

    bird->exclamationMark->SetActive(false);
    TweenField(camera, camera->orthographicSize, 1, retreat).Ease(Ease::SineInOut);
    co_await TweenPosition(camera->transform, CameraOver({0, 0}), retreat).Ease(Ease::SineInOut);
    ExitCinematic();
}

void BalloonGameCinematic::SkipCinematic() {
    opening.Stop();
    SoundEngine::Instance()->StopAllSounds();
    ExitCinematic();
}

void BalloonGameCinematic::ExitCinematic() {
    const Ref<Camera> camera = Camera::Main();
    StopTweens(camera->sceneObject);
    camera->orthographicSize = 1;
    camera->transform->SetPosition(CameraOver({0, 0}));
    balloonGame->aidingBird->exclamationMark->SetActive(false);
    skipButton->SetActive(false);
    if (const CinematicEnded listener = std::exchange(cinematicEndListener, nullptr)) listener();
}

Routine BalloonGameCinematic::LevelEndCinematicWithBirdFlock(BirdScript::DashListener listener) {
    co_await balloonGame->aidingBird->ChargeAhead();

    std::vector<float> shares(balloonGame->balloons.size());
    for (float& share : shares)
        share = Random::Range(0.75f, 1.25f);
    const float secondsPerShare = birdFlockDuration / std::accumulate(shares.begin(), shares.end(), 0.f);
    float delay = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        const Vec2 aboveView = Camera::Main()->ViewportToWorldPoint({Random::Range(0.f, 1.f), 1.25f, 0});
        const auto bird =
            Clone(birdTemplate->sceneObject, Vec3(aboveView, 0), Quat(1, 0, 0, 0))->GetComponent<BirdScript>();
        delay += shares[i] * secondsPerShare;
        bird->Dash(balloonGame->balloons[i], true, listener, delay);
    }
    while (!balloonGame->balloons.empty())
        co_await NextFrame();
}

Routine BalloonGameCinematic::LevelEndCinematic() {
    const Ref<Animator> animator = balloonGame->playerAvatar()->GetAnimator();
    animator->SetBool("Hanging", false);
    SoundEngine::Instance()->Play(endCheer, 0.25f);
    balloonGame->aidingBird->EndDash(Vec2(balloonGame->groundLevelTarget->Position()) + Vec2(0.55f, 0.1f), 2);
    co_await Seconds(2);
    balloonGame->PlayVictorySequence(true, animator, "Dance", true);
    co_await Seconds(4);
}

}

}
