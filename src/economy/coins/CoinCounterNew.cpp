/*
 * Shows a coin count in a label and, for the two synchronised kinds, follows the current player's
 * progress. Enabling loads the total and subscribes ChangeCounter to the progress's change event;
 * ChangeCounter then either updates the label at once or adds to a debt that OnUpdate pays off
 * frame by frame. Disabling unsubscribes from the progress noted at enabling.
 */
#include "economy/coins/CoinCounterNew.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(CoinCounterNew);

namespace {

// Gives a signed speed: 40 coins run at 50 per second and take 0.8 s, 300 run at 166 per second
// and take about 1.8 s, and 900 run at 300 per second and take 3 s.
float CountingSpeed(int coins) {
    const int size = std::abs(coins);
    if (size < 50) return coins / 0.8f;
    if (size < 100) return coins / 1.2f;
    return size <= 500 ? 166 * Math::Sign(coins) : coins / 3.0f;
}

}

void CoinCounterNew::Describe(Description<CoinCounterNew>& d) {
    d.Field("coin", &CoinCounterNew::coin);
    d.Field("coinCounter", &CoinCounterNew::coinCounter);
    d.Field("showChangeIndicator", &CoinCounterNew::showChangeIndicator);
    d.Field("changeIndicatorPrefab", &CoinCounterNew::changeIndicatorPrefab);
    d.Field("counterType", &CoinCounterNew::counterType);
}

void CoinCounterNew::OnEnable() {
    coinsToGive = 0;
    accumulated = 0;
    firstFrameDone = false;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (counterType == CounterType::Static || !player) return;
    followed = player->progress();
    SetCoinCount(player->progress()->CoinCount());
    player->progress()->CoinCountChangeListener.Add(this, &CoinCounterNew::ChangeCounter);
}

void CoinCounterNew::OnDisable() {
    // Whatever the type and the current player are by now.
    if (const auto progress = std::exchange(followed, {}).lock()) progress->CoinCountChangeListener.RemoveAll(this);
}

void CoinCounterNew::SetCoinCount(int count) {
    coinCount = count;
    coinCounter->text = std::to_string(count);
}

void CoinCounterNew::ChangeCounter(int changeAmount) {
    switch (counterType) {
    case CounterType::Static: SetCoinCount(coinCount + changeAmount); break;
    case CounterType::SyncPlayer: SetCoinCount(PlayerHandler::CurrentPlayer()->progress()->CoinCount()); break;
    case CounterType::SyncPlayerDelayed:
        // A change that arrives while counting joins the remainder, and the speed follows the sum:
        // 30 left plus 30 new make 60, at 50 per second.
        coinsToGive += changeAmount;
        changeSpeed = CountingSpeed(coinsToGive);
        break;
    }
    if (changeAmount != 0 && showChangeIndicator)
        StartRoutine(ShowCoinIndicator(coinCounter->transform, fmt::format("{:+}", changeAmount)));
}

void CoinCounterNew::OnUpdate() {
    // The first frame of a scene is a long one, and would swallow the counting.
    if (!std::exchange(firstFrameDone, true) || coinsToGive == 0 || !CanAnimate) return;
    // Fractions carry over between frames: at 50 per second and 0.016 s a frame, 0.8 shows
    // nothing, then 1.6 shows one coin and keeps 0.6.
    accumulated += changeSpeed * Time::deltaTime;
    int step = Math::TruncateToInt(accumulated);
    // The last step is cut to what is left, so the label ends exactly on the target.
    if (std::abs(coinsToGive) < std::abs(step)) step = coinsToGive;
    coinsToGive -= step;
    accumulated = coinsToGive == 0 ? 0 : accumulated - step;
    SetCoinCount(coinCount + step);
}

Routine CoinCounterNew::ShowCoinIndicator(Ref<Transform> target, std::string indicatorText) {
    if (!changeIndicatorPrefab) co_return;
    const Ref<Label> indicator = Clone(changeIndicatorPrefab, target->sceneObject);
    indicator->transform->SetLocalPosition(Math::ZERO);
    indicator->text = indicatorText;
    const Ref<AnimationPlayer> animation = indicator->GetComponent<AnimationPlayer>();
    animation->Play();
    // The label can be destroyed during the wait, which ends the wait and makes the check below
    // necessary.
    co_await While([animation] { return animation && animation->IsPlaying(); });
    if (indicator) Destroy(indicator->sceneObject);
}

}
