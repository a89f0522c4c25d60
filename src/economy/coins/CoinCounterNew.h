#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

class Label;
class PlayerProgress;

/// A number of coins: one that its owner sets, or the current player's. The template is "GUI/CoinCounter".
class CoinCounterNew : public Component {
public:
    /// The delayed kind counts its way to the player's new total.
    WENDRA_NESTED_ENUM(CounterType, int, Static, SyncPlayer, SyncPlayerDelayed);

    static void Describe(Description<CoinCounterNew>& d);

    /// The number shown.
    int CoinCount() const { return coinCount; }
    void SetCoinCount(int count);
    void ChangeCounter(int changeAmount);
    /// Lets the text float up from the target.
    Routine ShowCoinIndicator(Ref<Transform> target, std::string indicatorText);

    Ref<SceneObject> coin;
    Ref<Label> coinCounter;
    bool showChangeIndicator = false;
    /// A label with an AnimationPlayer.
    Ref<Label> changeIndicatorPrefab;
    CounterType counterType = CounterType::Static;
    /// While off, the counting waits.
    bool CanAnimate = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    std::weak_ptr<PlayerProgress> followed;
    int coinCount = 0;
    int coinsToGive = 0;
    /// Coins per second, signed.
    float changeSpeed = 0;
    float accumulated = 0;
    bool firstFrameDone = false;
};

}
