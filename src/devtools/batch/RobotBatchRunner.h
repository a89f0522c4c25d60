#pragma once

#include "devtools/batch/RobotReport.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <set>
#include <string>

namespace WendraGame {

struct LogEntry;

namespace RobotRunner {

/// Lets the robots play unattended for an hour of game time. The first error logged, or a robot that is stuck, ends
/// the run as failed. Either way it leaves a report and an exit code.
class RobotBatchRunner : public Component {
public:
    static constexpr size_t LOG_ENTRY_QUEUE_SIZE = 10;
    static constexpr const char* REPORT_DIRECTORY_NAME = "report_cache";
    static constexpr const char* SERIALIZED_REPORT_FILE_EXTENSION = ".json";
    static constexpr float maxPlayingTime = 3600;

    static inline std::filesystem::path reportExportPath;
    /// Errors of the platform layer that are harmless and do not end a run; none is known yet.
    static inline std::set<std::string> filterList;
    /// Stays set once a run has begun.
    static inline bool isRunning = false;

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

}

}
