#pragma once

#include "player/logs/MiniLog.h"

namespace WendraGame {

class BaseTrialGame;

/// Feeds one level's MiniLog from the events of the scene's trial game.
class MiniLogger : public Object {
public:
    /// Starts the log of the current level. The time is the start of its scene in Unix milliseconds.
    void Initialize(int64_t startTimeStampUnix);

    MiniLog miniLog;

private:
    void TrialActive();
    void ItemSelectedListener(const std::string& itemLoggingName, bool correct);
    void TrialFinished();
    void LevelEnded();

    Ref<BaseTrialGame> module;
};

}
