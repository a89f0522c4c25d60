/*
 * Adds up play time in milliseconds and derives seconds, finished slots and the state of the extra
 * activities from it. Level time that completes a slot unlocks the extras, and extra time beyond
 * the limit locks them again and raises the event.
 */
#include "player/SessionPlayTimes.h"

#include "core/util/DateTimeExtensions.h"
#include "engine/base/Math.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

float SlotSeconds() {
    return static_cast<float>(GameSettings::generalSettings.SessionLevelTimeSeconds);
}

float ExtraActivityLimitSeconds() {
    return GameSettings::researchSettings.limitExtraActivitySeconds;
}

}

SessionPlayTimes::SessionPlayTimes() : SessionTimeRemaining(GameSettings::generalSettings.maxSessionTime) {}

float SessionPlayTimes::sessionLevelPlayTimeSeconds() const {
    return TimeUnits::MSToSec(levelTimeMS);
}

float SessionPlayTimes::sessionTotalPlayTimeSeconds() const {
    return TimeUnits::MSToSec(totalTimeMS);
}

float SessionPlayTimes::extraActivityTimeSeconds() const {
    return TimeUnits::MSToSec(extraTimeMS);
}

bool SessionPlayTimes::extrasAvailable() const {
    return ExtraActivityLimitSeconds() <= 0 || extrasUnlocked;
}

int SessionPlayTimes::timesFinished() const {
    // Avoids dividing by zero. With slots of 600 seconds, 1500 played give 2 finished, and the
    // percentage below is 300 / 600 = 0.5.
    if (SlotSeconds() <= 0) return 0;
    return static_cast<int>(sessionLevelPlayTimeSeconds() / SlotSeconds());
}

float SessionPlayTimes::latestSessionPlayTimePercentage() const {
    if (SlotSeconds() <= 0) return 0;
    return Math::Clamp01(std::fmod(sessionLevelPlayTimeSeconds(), SlotSeconds()) / SlotSeconds());
}

void SessionPlayTimes::IncreaseSessionLevelPlayTime(int64_t timeMS) {
    levelTimeMS += timeMS;
    // Compares counts, so a step that completes two slots at once still grants one allowance.
    if (timesFinished() <= previousFinishedSessions) return;
    previousFinishedSessions = timesFinished();
    extraTimeMS = 0;
    extrasUnlocked = true;
}

void SessionPlayTimes::IncreaseExtraActivityTime(int64_t timeMS) {
    extraTimeMS += timeMS;
    if (static_cast<float>(extraTimeMS) * 0.001f <= ExtraActivityLimitSeconds()) return;
    // Locks before raising the event, so handlers already see the extras as used up.
    RestrictExtraActivies();
    extrasLockEvent.Raise();
}

void SessionPlayTimes::RestrictExtraActivies() {
    extraTimeMS = 0;
    extrasUnlocked = false;
}

}
