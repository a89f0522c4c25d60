#pragma once

#include "data/LearningRecords.h"
#include "engine/base/DateTime.h"

#include <filesystem>
#include <set>

namespace WendraGame {

using MiniLogList = std::vector<std::shared_ptr<ProtoMiniLog>>;

/// All mini-logs of one player. Each is a file of its own, so that they can be sent one by one; the files are read
/// once, when the list is first needed.
class MiniLogs {
public:
    using Path = std::filesystem::path;

    static constexpr std::string_view UNSYNCHED_MINILOGS_DIR = "minilogs";
    static constexpr std::string_view SYNCHED_MINILOGS_DIR = "minilogs_synched";
    static constexpr std::string_view MINILOG_EXTENSION = ".minilog";
    static constexpr std::string_view MINILOG_ARCHIVE_EXTENSION = ".mla";
    static constexpr std::string_view MINILOGS_CURSOR_FILE = "minilogscursor";

    /// Turns the archives of the older storage form into single files.
    explicit MiniLogs(int64_t playerID);

    /// Old logs store their start in ticks, newer ones in Unix milliseconds.
    static DateTime StartDateOf(const ProtoMiniLog& miniLog);

    int64_t PlayerID;

    /// Oldest first.
    const MiniLogList& miniLogs();
    /// Returns whether the file was written, which it is not while no player is selected.
    bool SaveMiniLog(const std::shared_ptr<ProtoMiniLog>& miniLog, bool addToLogsList = true);
    /// Takes in files that have been downloaded.
    void NewLogsLoaded(const std::vector<Path>& newLogs);

    /// The start of the newest log; tick 0 when there is none.
    DateTime GetLastDate();
    int64_t GetTotalPlayTimeMS();
    /// Correct trials per level over that many of the newest logs.
    float GetAverageCorrectAnswers(int lastLevels);
    /// By start date; null when there is none.
    std::shared_ptr<ProtoMiniLog> FindMiniLog(int64_t timeStamp);
    /// Appends to `logList`.
    void FindLogsForLevel(const std::string& levelName, MiniLogList& logList);

    /// Both add to the set.
    void GetUnsynchedMiniLogFiles(std::set<Path>& localMiniLogs) const;
    void GetSynchedMiniLogFiles(std::set<Path>& localMiniLogs) const;

private:
    Path Folder(std::string_view subdir) const;
    void GetMiniLogFiles(std::set<Path>& localMiniLogs, std::string_view subdir) const;
    void LoadMiniLogs();
    void LoadMiniLog(const Path& file);
    void SortMiniLogs();
    void ConvertLogArchives();
    void ConvertLogArchive(const Path& file);

    MiniLogList logs;
    /// Of every log in the list: a file with one of these is a duplicate.
    std::set<int64_t> startDates;
    bool initialLoadComplete = false;
};

}
