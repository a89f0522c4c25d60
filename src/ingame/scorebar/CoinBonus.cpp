/*
 * Works out coin rewards and runs the marker that shows where the bonus is won. UpdateCorrect and
 * UpdateWrong settle the bonus through Settle when the value equals the limit. That clears
 * bonusAvailable and dooms the marker, so PositionCoin checks the flag before it touches the
 * marker.
 */
#include "ingame/scorebar/CoinBonus.h"

#include "core/sound/SoundEngine.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"

namespace WendraGame {

WENDRA_COMPONENT(CoinBonus);

void CoinBonus::Describe(Description<CoinBonus>& d) {
    d.Requires<RectTransform>();
    d.Field("coinMarker", &CoinBonus::coinMarker);
    d.Field("bonusSound", &CoinBonus::bonusSound);
    d.Field("bonusLostSound", &CoinBonus::bonusLostSound);
}

void CoinBonus::OnCreate() {
    if (!coinMarker) coinMarker = sceneObject->FindChild("CoinMarker")->GetComponent<RectTransform>();
    coinMarker->sceneObject->SetActive(true);
    bonusText = coinMarker->sceneObject->FindChild("Text")->GetComponent<Label>();
}

int CoinBonus::GetCoinScore(int correct, int bonusLimit) {
    if (bonusLimit < 1) return 0;
    const float step = 20.0f / static_cast<float>(bonusLimit);
    // With a limit of 5 a step is 4: four right answers give 16, five give 20 + 16 = 36, and nine
    // would give 52 but are cut to 50.
    const float bonus = correct >= bonusLimit ? 20 - step : 0;
    return static_cast<int>(std::min(step * static_cast<float>(correct) + bonus, 50.0f));
}

void CoinBonus::SetCoinBonusValue(int value) {
    coinBonusValue = value;
    if (bonusText) bonusText->text = fmt::format("+{}", value);
}

void CoinBonus::SetBonusLimit(int limit) {
    bonusLimit = limit;
    // The label shows what the last answer before the bonus brings: for a limit of 5, 36 - 16 =
    // 20.
    SetCoinBonusValue(GetCoinScore(limit, limit) - GetCoinScore(limit - 1, limit));
}

bool CoinBonus::ShowBonusValue() const {
    return bonusText && bonusText->sceneObject->ActiveSelf();
}

void CoinBonus::SetShowBonusValue(bool shown) {
    if (bonusText) bonusText->sceneObject->SetActive(shown);
}

void CoinBonus::PositionCoin(int maxValue) {
    if (!bonusAvailable || maxValue <= 0) return;
    // A limit beyond the bar's end puts the coin at the right edge: 8 of 5 is clamped to a share
    // of 1.
    const float share = static_cast<float>(Math::Clamp(bonusLimit, 0, maxValue)) / static_cast<float>(maxValue);
    coinMarker->SetAnchoredPosition({share * GetComponent<RectTransform>()->Width(), coinMarker->AnchoredPosition().y});
}

void CoinBonus::UpdateCorrect(int currentValue) {
    if (!Settle(currentValue, bonusSound)) return;
    TweenLocalPosition(coinMarker->transform, Math::UP * coinMarker->Height() * 3.0f, 1).Relative();
    TweenScale(coinMarker->transform, coinMarker->transform->LocalScale() * 1.5f, 1);
    // The delay equals the length of both tweens, so the coin goes when they end.
    Destroy(coinMarker->sceneObject, 1);
}

void CoinBonus::UpdateWrong(int currentValue) {
    if (Settle(currentValue, bonusLostSound)) Destroy(coinMarker->sceneObject);
}

bool CoinBonus::Settle(int currentValue, const AudioClipPtr& sound) {
    if (!bonusAvailable || currentValue != bonusLimit) return false;
    bonusAvailable = false;
    if (sound) SoundEngine::Instance()->Play(sound);
    return true;
}

}
