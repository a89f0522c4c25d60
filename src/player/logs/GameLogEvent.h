#pragma once

#include "player/logs/LogEventParameter.h"

#include <memory>

namespace WendraGame {

class GameLevel;
class Trial;
class TrialItem;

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

/// One trial in a level's log, with its items and its own events.
class GameLogTrial : public GameLogEvent {
public:
    explicit GameLogTrial(const GameLevel& level);

    static TrialLogItem GetLogItem(const TrialItem& item);
    static bool LevelNeedsToHaveTarget(const GameLevel& level);

    void LogTrialValues(const Trial& trial, const std::vector<std::shared_ptr<TrialItem>>& trialItems);

    std::vector<GameLogEvent> trialEvents;
    std::vector<TrialLogItem> trialLogItems;

private:
    bool needsTarget;
};

}
