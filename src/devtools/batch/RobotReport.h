#pragma once

#include "engine/base/DateTime.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace WendraGame::RobotRunner {

/// The numbers are those of the report file.
enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogEntry {
    LogType type = LogType::Log;
    /// Local time.
    DateTime timeStamp;
    std::string message;
    std::string stackTrace;

    bool operator==(const LogEntry&) const = default;
};

/// How a batch run ended. Its file is the dialect of JSON that the build machinery reads: capitalised flags, times as
/// quoted ticks, and line breaks left as they are inside strings.
struct RobotReport {
    std::string Serialize() const;
    /// Throws IOException when the file cannot be written.
    void Serialize(const std::filesystem::path& file) const;
    /// Nothing when there is no such file. A missing member keeps its default.
    static std::optional<RobotReport> Deserialize(const std::filesystem::path& file);
    /// Notes the quest that a line of the map's log says has begun or been completed; other lines change nothing.
    void NoteQuest(std::string_view logMessage);

    bool operator==(const RobotReport&) const = default;

    bool succeeded = false;
    DateTime startTime;
    DateTime endTime;
    /// Whole seconds of real time.
    TimeSpan runTime;
    std::string projectPath;
    std::string projectName;
    /// The last few, oldest first.
    std::vector<LogEntry> logEntries;
    /// Every scene that the robots reached, in the order first reached. A report without any leaves the member out.
    std::vector<std::string> reached;
    /// The scenes of the kinds of game that the course's levels name and the robots never reached. Left out when
    /// empty.
    std::vector<std::string> notReached;
    /// The quests begun and the quests completed on the map, each once, in the order they happened. Left out when
    /// empty.
    std::vector<std::string> questsBegun;
    std::vector<std::string> questsFinished;
};

}
