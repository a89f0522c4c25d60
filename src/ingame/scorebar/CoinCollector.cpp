/*
 * Keeps a level's coin count and animates its changes: a right answer sends a coin from the
 * pointer to coinTarget, a wrong one lets a coin float up from there. The count in resultStats
 * changes with the click, while the label waits until a coin lands or the loss has played.
 * OnUpdate passes both lists of flights to MoveCoins, which drops a flight once its move function
 * returns true.
 */
#include "ingame/scorebar/CoinCollector.h"

#include "engine/animation/TimelinePlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/scorebar/Flight.h"

namespace WendraGame {

WENDRA_COMPONENT(CoinCollector);

namespace {

constexpr float SPIN_DEGREES_PER_SECOND = 500;
constexpr float ARRIVAL_DISTANCE_SQUARED = 0.005f;
constexpr float LOST_COIN_SECONDS = 2;

}

void CoinCollector::Describe(Description<CoinCollector>& d) {
    d.Requires<TimelinePlayer>();
    d.Field("text", &CoinCollector::text);
    d.Field("particles", &CoinCollector::particles);
    d.Field("coinModel", &CoinCollector::coinModel);
    d.Field("lostCoinModel", &CoinCollector::lostCoinModel);
    d.Field("coinTarget", &CoinCollector::coinTarget);
    d.Field("correctAnim", &CoinCollector::correctAnim);
    d.Field("wrongAnim", &CoinCollector::wrongAnim);
}

void CoinCollector::OnCreate() {
    coinModel->SetActive(false);
    lostCoinModel->SetActive(false);
    UpdateText();
}

void CoinCollector::UpdateText() {
    text->text = std::to_string(resultStats->rewardCoins);
}

void CoinCollector::CorrectClick() {
    resultStats->rewardCoins += coinsPerAnswer;
    GainedCoins.push_back(Launch(coinModel, Flight::PointerIn(*particles)));
}

void CoinCollector::WrongClick() {
    resultStats->rewardCoins -= coinsPerAnswer;
    StartRoutine(WrongAnimation());
}

Routine CoinCollector::WrongAnimation() {
    GetComponent<TimelinePlayer>()->Play(wrongAnim);
    co_await Seconds(1);
    // A loss with too few coins took the count below zero; it is raised to 0 before the label is
    // rewritten here.
    resultStats->rewardCoins = std::max(0, resultStats->rewardCoins);
    LostCoins.push_back(Launch(lostCoinModel, TargetPosition()));
    UpdateText();
}

CoinCollector::ClickPos CoinCollector::Launch(Ref<SceneObject> model, Vec2 position) {
    const Ref<SceneObject> coin = Clone(model, particles->sceneObject);
    // The position is in the space of the particle system, the coin's parent. It is set before the
    // coin is shown, so the coin does not flash up at the model's place.
    coin->transform->SetLocalPosition(Vec3(position, 0));
    coin->SetActive(true);
    return {coin->transform};
}

Vec2 CoinCollector::TargetPosition() const {
    return particles->transform->InverseTransformPoint(coinTarget->Position());
}

void CoinCollector::OnUpdate() {
    MoveCoins(GainedCoins, &CoinCollector::FlyIn);
    MoveCoins(LostCoins, &CoinCollector::FloatAway);
}

void CoinCollector::MoveCoins(std::vector<ClickPos>& coins, bool (CoinCollector::*move)(ClickPos&)) {
    for (ClickPos& flight : coins) {
        flight.time += Time::deltaTime;
        // The cosine fakes a spin by squeezing the width. After 0.18 seconds the coin has turned
        // 90 degrees and would vanish, so the width stops at 0.15.
        const float width = std::cos(flight.time * SPIN_DEGREES_PER_SECOND * Math::DEG_TO_RAD);
        flight.coin->SetLocalScale({std::max(0.15f, std::abs(width)), 1, 1});
        if ((this->*move)(flight)) DestroyNow(flight.coin->sceneObject);
    }
    // Finished flights are recognised by their destroyed coin, which is why the loop destroys at
    // once. Erasing waits until the loop is over, so that the vector does not change under it.
    std::erase_if(coins, [](const ClickPos& flight) { return !flight.coin; });
}

bool CoinCollector::FlyIn(ClickPos& flight) {
    const Vec2 target = TargetPosition();
    // Time left over is kept for the next frame: 0.03 seconds make two steps of 0.0125 and leave
    // 0.005.
    for (flight.emitValue += Time::deltaTime; flight.emitValue > Flight::STEP; flight.emitValue -= Flight::STEP) {
        const Vec2 position =
            Math::MoveTowards(Vec2(flight.coin->LocalPosition()), target, flight.speed * Flight::STEP);
        flight.coin->SetLocalPosition(Vec3(position, 0));
        // The acceleration itself grows with each step, so the coin sets off gently and rushes at
        // the end.
        flight.acceleration += 0.0875f;
        flight.speed += flight.acceleration * Flight::STEP;
        Flight::LeaveSpark(*particles, position);

        // The limit is a squared distance, so the coin lands within about 0.07 units of the
        // target.
        if (Math::SqrMagnitude(target - position) < ARRIVAL_DISTANCE_SQUARED) {
            UpdateText();
            GetComponent<TimelinePlayer>()->Play(correctAnim);
            return true;
        }
    }
    return false;
}

bool CoinCollector::FloatAway(ClickPos& flight) {
    flight.coin->SetLocalPosition(flight.coin->LocalPosition() + Math::UP * Time::deltaTime);
    return flight.time > LOST_COIN_SECONDS;
}

}
