#pragma once

#include "ingame/screens/QueuedScreen.h"

namespace WendraGame {

/// Shows the level's right and wrong answers while the avatar counts its coins, and then moves on by itself.
class RewardScreen : public QueuedScreen {
public:
    // The trial game fills these in before the screen opens.
    static inline int correctCount = 0;
    static inline int wrongCount = 0;
    static inline int coins = 0;
    static inline bool levelWasPassed = false;
};

}
