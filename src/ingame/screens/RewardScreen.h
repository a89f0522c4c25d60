#pragma once

#include "core/sound/BaseSoundEngine.h"
#include "ingame/screens/QueuedScreen.h"

namespace WendraGame {

class CoinCounterNew;
class CoinStacker;
class Label;
class PlayerAvatar;

/// Shows the level's right and wrong answers while the avatar counts its coins, and then moves on by itself. The
/// counting is only a show: the coins have been credited already.
class RewardScreen : public QueuedScreen {
public:
    // The trial game fills these in before the screen opens.
    static inline int correctCount = 0;
    static inline int wrongCount = 0;
    static inline int coins = 0;
    static inline bool levelWasPassed = false;

    static void Describe(Description<RewardScreen>& d);

    bool ExitModule() override;
    /// The robot does not stay to watch.
    void SetTestRobotActive(bool testRobotActive) override;

private:
    void OnStart() override;
    Routine PlayCoinCounting();
    Routine CountCoins();

    Ref<Label> correctCounterText;
    Ref<Label> wrongCounterText;
    Ref<CoinStacker> coinStacker;
    Ref<CoinCounterNew> coinCounter;
    std::shared_ptr<SoundSet> coinSounds;
    Ref<PlayerAvatar> avatar;
};

}
