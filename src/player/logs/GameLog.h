#pragma once

#include "core/GameID.h"
#include "data/TrialResult.h"
#include "engine/scene/Object.h"
#include "player/logs/GameLogEvent.h"

#include <filesystem>
#include <optional>

namespace WendraGame {

/// The events of one play session or one level, saved as a zipped JSON document for researchers. Events that come out
/// of order are reported, but recorded all the same.
class GameLog : public Object {
public:
    static constexpr int LOG_VERSION = 14;
    static constexpr const char* EVENTS_STR = "events";
    static constexpr const char* EVENT_TYPE_STR = "eventType";
    static constexpr const char* TIMESTAMP_STR = "timeStamp";
    static constexpr const char* PAUSE_CAUSE = "cause";
    static constexpr const char* TRIAL_SELECTION = "selection";

    static std::shared_ptr<GameLog> StartLog(GameLogType logType, GameID gameID, int64_t userID, int64_t playerID,
                                             std::optional<std::string> researchCode);

    /// Rewrites a stored log for a player whose identifier or research code has changed. A failure is logged and
    /// leaves the file as it was.
    static void ChangePlayerID(const std::filesystem::path& logFile, int64_t oldPlayerID, int64_t newPlayerID,
                               const std::optional<std::string>& oldResearchCode,
                               const std::optional<std::string>& newResearchCode);
    /// The document of a stored ".zip" or ".log" file.
    static std::string DeserializeToJSON(const std::filesystem::path& logFile);

    void LogEvent(GameLogEventType eventType, LogEventParameters parameters = {});
    /// Adds to the first event of that type with that time stamp, or with any when it is 0 or less. Returns whether
    /// there was one.
    bool AddParameterToExistingEvent(GameLogEventType eventType, LogEventParameter parameter, int64_t timeStamp);
    /// The file is packed into the archive, and deleted once it is there.
    void AddExtraFile(std::filesystem::path file) { extraFiles.push_back(std::move(file)); }

    void StartScene(const std::string& sceneName);
    void EndScene();

    /// Makes this a level log.
    void StartLevel(LoggedLevel startedLevel);
    /// A trial that is still running is logged as canceled, with that many replays of its stimulus.
    void EndLevel(LogEventParameters resultParams, int replayStimuliCount = 0);

    void StartTrial();
    void LogTrialValues(const LoggedTrial& trial);
    void LogTrialParameters(const LogEventParameters& parameters);
    void LogTrialEvent(GameLogEventType eventType, LogEventParameters parameters = {});
    void ItemSelected(const std::string& itemLoggingName, bool correct);
    void EndTrial(TrialResult trialResult, int replayStimuliCount);
    void TrialFinished();

    bool InTrial() const { return logType == GameLogType::Level && currentTrial; }
    /// The innermost event that is still open.
    GameLogEventType GetStackState() const;

    std::string ToJSON() const;
    /// Writes the archive, replacing an earlier one of this log. A failure is reported here and gives false.
    bool SaveLocally();
    bool EndLog() { return SaveLocally(); }
    std::filesystem::path GetLogFile() const;
    /// Without an extension.
    std::string GetLogFileName() const;
    std::string GetPlayerLogServerIdentifier() const;

    GameLogType logType = GameLogType::Session;
    /// Unix milliseconds.
    int64_t startTime = 0;
    GameID gameID{};
    int64_t userID = 0;
    int64_t playerID = 0;
    std::optional<std::string> researchCode;

private:
    void Append(std::unique_ptr<GameLogEvent> event);
    GameLogTrial& OpenTrial();
    void CheckExpectedEventType(GameLogEventType eventType);
    bool ConfirmExpectedEventType(GameLogEventType expected, GameLogEventType eventType);

    std::vector<std::unique_ptr<GameLogEvent>> events;
    GameLogTrial* currentTrial = nullptr;
    std::vector<GameLogEventType> eventStack;
    std::vector<std::filesystem::path> extraFiles;
    std::optional<LoggedLevel> level;
};

}
