/*
 * Stamps events with the current time as they are constructed and gathers a trial's values and
 * items.
 */
#include "player/logs/GameLogEvent.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace WendraGame {

GameLogEvent::GameLogEvent(GameLogEventType eventType, LogEventParameters parameters)
    : eventType(eventType), timeStamp(DateTime::UtcNow().ToUnixMilliseconds()), parameters(std::move(parameters)) {}

void GameLogEvent::AddParameters(const LogEventParameters& more) {
    parameters.insert(parameters.end(), more.begin(), more.end());
}

GameLogTrial::GameLogTrial(bool needsTarget) : GameLogEvent(GameLogEventType::Trial), needsTarget(needsTarget) {}

void GameLogTrial::LogTrialValues(const LoggedTrial& trial) {
    AddParameters(trial.values);
    // Items replace earlier ones while values are appended, so a second call repeats the values.
    // An empty item list also counts as having no target.
    trialLogItems = trial.items;
    if (needsTarget && trial.asksItems && std::ranges::none_of(trialLogItems, &TrialLogItem::target))
        Log::Error("No target found when logging trial");
}

}
