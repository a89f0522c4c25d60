/*
 * Adds up the level's used time frame by frame, shows it on the level's glass, and shortens the
 * share of an overlong trial when that trial ends.
 */
#include "ingame/timing/LevelClock.h"

#include "content/LevelSettings.h"
#include "engine/routine/Time.h"
#include "ingame/timing/HourGlass.h"

#include <algorithm>
#include <utility>

namespace WendraGame {
namespace {

/// A trial that takes this many times the child's usual time is taken for a child who was distracted.
constexpr float SLOW_TRIAL_FACTOR = 3;

}

LevelClock::LevelClock() = default;

// Defined here because deleting the glass needs the full HourGlass type, which the header only
// declares.
LevelClock::~LevelClock() = default;

void LevelClock::Start() {
    levelStartedTime = Time::realTime;
}

double LevelClock::RealSecondsSinceStart() const {
    return Time::realTime - levelStartedTime;
}

void LevelClock::CreateHourGlass(const LevelSettings& settings) {
    if (!settings.trialSettings.hourglassVisible) return;

    // A trial time-out wins when both limits are set, and its glass is not started here.
    if (settings.trialSettings.trialTimeout > 0) {
        glass = std::make_unique<HourGlass>(HourGlass::HourGlassType::TrialTimeout);
    } else if (settings.passSettings.levelTimeOut > 0) {
        glass = std::make_unique<HourGlass>(HourGlass::HourGlassType::LevelTimeout);
        glass->StartHourglass(settings.passSettings.levelTimeOut);
    }
    if (glass) glass->SetVisible(false);
}

void LevelClock::Tick(bool counting, float unscaledDeltaTime) {
    if (counting && !isHeld) timeOutTimePrivate += unscaledDeltaTime;
    if (glass && glass->Type == HourGlass::HourGlassType::LevelTimeout) glass->SetCurrentTime(timeOutTimePrivate);
}

void LevelClock::EndTrial(bool mayForgive, double selectableSeconds, float expectedSeconds) {
    // If the previous trial ended at 40 and 5 seconds are expected, a trial of 16 sets the clock
    // to 45.
    if (mayForgive && selectableSeconds > SLOW_TRIAL_FACTOR * expectedSeconds)
        timeOutTimePrivate = std::max(0.0f, previousTimeOutTime + expectedSeconds);
    previousTimeOutTime = timeOutTimePrivate;
}

bool LevelClock::TakeTrialCancel() {
    // Reading clears the request, so it is delivered once.
    return std::exchange(delayedAutoTrialCancel, false);
}

}
