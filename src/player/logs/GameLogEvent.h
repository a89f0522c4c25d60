#pragma once

#include "player/logs/LogEventParameter.h"

#include <memory>

namespace WendraGame {

/// Something that happened, stamped with the moment the object was made.
class GameLogEvent {
public:
    explicit GameLogEvent(GameLogEventType eventType, LogEventParameters parameters = {});
    virtual ~GameLogEvent() = default;

    void AddParameter(LogEventParameter parameter) { parameters.push_back(std::move(parameter)); }
    void AddParameters(const LogEventParameters& more);

    GameLogEventType eventType;
    /// Unix milliseconds.
    int64_t timeStamp;
    LogEventParameters parameters;
};

/// One item of a logged trial. What is absent is left out of the document.
struct TrialLogItem {
    bool target = false;
    std::string name;
    std::optional<std::string> text;
    std::optional<std::string> image;
    std::optional<std::string> type;
};

/// What the logs read of a level as it starts. The game that plays it fills this in.
struct LoggedLevel {
    std::string fullName;
    /// The parameters of the level's start event.
    LogEventParameters description;
    /// Whether each trial must show a target, which the log checks.
    bool trialsNeedTarget = true;
};

/// What a level's log reads of a trial once it is active.
struct LoggedTrial {
    /// The trial's own values: its content type, letter case and whether it is for practice.
    LogEventParameters values;
    std::vector<TrialLogItem> items;
    /// Whether the trial asks anything at all; one that does has a target among its items.
    bool asksItems = false;
};

/// One trial in a level's log, with its items and its own events.
class GameLogTrial : public GameLogEvent {
public:
    explicit GameLogTrial(bool needsTarget);

    void LogTrialValues(const LoggedTrial& trial);

    std::vector<GameLogEvent> trialEvents;
    std::vector<TrialLogItem> trialLogItems;

private:
    bool needsTarget;
};

}
