#pragma once

#include "devtools/batch/RobotReport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scenes.h"
#include "shell/Tolvani.h"
#include "shell/settings/SettingsEnums.h"

#include <filesystem>
#include <set>
#include <string>

namespace WendraGame {

struct LogEntry;

namespace RobotRunner {

/// Lets the robots play unattended for an hour of game time, or as long as the batch run asks. The first error logged,
/// or a robot that is stuck, ends the run as failed. Either way it leaves a report and an exit code.
class RobotBatchRunner : public Component {
public:
    static constexpr size_t LOG_ENTRY_QUEUE_SIZE = 10;
    static constexpr const char* REPORT_DIRECTORY_NAME = "report_cache";
    static constexpr const char* SERIALIZED_REPORT_FILE_EXTENSION = ".json";
    /// In game seconds; set before the run begins.
    static inline double maxPlayingTime = 3600;

    static inline std::filesystem::path reportExportPath;
    /// Errors of the platform layer that are harmless and do not end a run; none is known yet.
    static inline std::set<std::string> filterList;
    /// Stays set once a run has begun.
    static inline bool& isRunning = Tolvani::robotBatchRunning;

    static bool IsBatchMode();
    /// Only the first call counts.
    static void Exit(bool success);

private:
    void OnCreate() override;
    void OnStart() override;

    static void LogHandler(const WendraGame::LogEntry& entry);
    static void AddLogEntry(LogEntry entry);
    static void HandleWatchdogTimeout();
    static void Finish(bool success);
    /// Throws when the report cannot be written.
    static void SaveSerializedReportTo(const RobotReport& report, const std::filesystem::path& folder);
};

/// Turns the robots' player to other reading levels in the course of the run, as a parent would in the player's
/// settings, so that an hour meets the streams that a real child reaches only after weeks: the level chooser's own
/// choice first, then fluency, then the auditory-duration practice, where the edition offers them.
class RobotReadingLevels : public Component {
public:
    /// From which share of the run's time each reading level holds.
    static std::vector<std::pair<float, ReadingLevelSetting>> Schedule(const std::vector<ReadingLevelSetting>& offered);

private:
    void OnStart() override;
    void OnUpdate() override;

    double startTime = 0;
    std::vector<std::pair<float, ReadingLevelSetting>> schedule;
};

/// Lines up for the robots' player, as a parent would in the player manager, a level of a kind of game of the course
/// that the run has not met yet, one at a time: whenever what the edition's chooser offered the robot held no kind it
/// had not played, and whenever the kinds left would not fit into the time left otherwise. The rest of the time the
/// player plays what the chooser offers it. A queued level is played from the map like any other.
class RobotLevelQueue : public Component {
public:
    /// Whether the time left is short for `kindsLeft` kinds not met, each a level at the run's pace so far of
    /// `secondsPerLevel`.
    static bool TimeIsShort(double secondsLeft, size_t kindsLeft, double secondsPerLevel);

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void CountLevel(Ref<Scene> scene, LoadMode mode);

    std::vector<std::string> course;
    /// When the first level of the run began.
    double firstLevelTime = 0;
    double lastLook = 0;
    int levelsStarted = 0;
    /// Each kind is lined up once: one that still goes unmet is left to the report.
    std::vector<std::string> queuedKinds;
};

}

}
