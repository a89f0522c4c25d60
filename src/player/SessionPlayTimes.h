#pragma once

#include "engine/scene/Event.h"

namespace WendraGame {

/// How long the current player has played since being chosen. Each completed slot of level time earns a fresh
/// allowance of extra activities. Nothing of it is saved.
class SessionPlayTimes {
public:
    SessionPlayTimes();

    /// Seconds; counted down by the main game object in editions that limit a session.
    float SessionTimeRemaining;
    /// Raised when the allowance runs out. Subscribe with AddUnique.
    Event<> extrasLockEvent;

    int64_t sessionLevelPlayTimeMS() const { return levelTimeMS; }
    int64_t sessionTotalPlayTimeMS() const { return totalTimeMS; }
    int64_t extraActivityTimeMS() const { return extraTimeMS; }
    float sessionLevelPlayTimeSeconds() const;
    float sessionTotalPlayTimeSeconds() const;
    float extraActivityTimeSeconds() const;

    /// Always true in an edition that sets no limit.
    bool extrasAvailable() const;
    void SetExtrasAvailable(bool available) { extrasUnlocked = available; }
    /// The completed slots of level time, and how far the present one has run, 0 to 1. Both are 0 without slots.
    int timesFinished() const;
    float latestSessionPlayTimePercentage() const;

    void IncreaseSessionPlayTime(int64_t timeMS) { totalTimeMS += timeMS; }
    void IncreaseSessionLevelPlayTime(int64_t timeMS);
    void IncreaseExtraActivityTime(int64_t timeMS);
    /// Ends the allowance without raising the event.
    void RestrictExtraActivies();

private:
    int64_t levelTimeMS = 0;
    int64_t totalTimeMS = 0;
    int64_t extraTimeMS = 0;
    int previousFinishedSessions = 0;
    bool extrasUnlocked = false;
};

}
