#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Label;
class RectTransform;

/// The coin that stands on a coin bar where the bonus is won, until it is won or lost.
class CoinBonus : public Component {
public:
    static void Describe(Description<CoinBonus>& d);

    /// The coins for that many right answers: an even share of 20 for each, a bonus at the limit, and 50 at most.
    static int GetCoinScore(int correct, int bonusLimit);

    int CoinBonusValue() const { return coinBonusValue; }
    void SetCoinBonusValue(int value);
    int BonusLimit() const { return bonusLimit; }
    void SetBonusLimit(int limit);
    bool ShowBonusValue() const;
    void SetShowBonusValue(bool shown);

    /// `maxValue` is the value at the bar's right end.
    void PositionCoin(int maxValue);
    /// At the limit, these win and lose the bonus.
    void UpdateCorrect(int currentValue);
    void UpdateWrong(int currentValue);

private:
    void OnCreate() override;
    bool Settle(int currentValue, const AudioClipPtr& sound);

    Ref<RectTransform> coinMarker;
    AudioClipPtr bonusSound;
    AudioClipPtr bonusLostSound;

    Ref<Label> bonusText;
    int coinBonusValue = 20;
    int bonusLimit = 2;
    bool bonusAvailable = true;
};

}
