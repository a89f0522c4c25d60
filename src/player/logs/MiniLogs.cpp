/*
 * Keeps a player's level records in memory and on disk. The constructor turns archives into single
 * files without touching the list; the first call of miniLogs() then reads the files of both
 * folders into it. Loading and saving share the list and the set of start dates, which keeps a log
 * from being loaded twice, and both sort the list afterwards. The statistics and searches go
 * through miniLogs(), so that they see the loaded logs, and some of them rely on the newest log
 * being last.
 */
#include "player/logs/MiniLogs.h"

#include "core/files/DataStorage.h"
#include "core/util/DateTimeExtensions.h"
#include "data/ProtoSerializer.h"
#include "engine/base/Log.h"
#include "player/PlayerHandler.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

namespace {

/// No level lasts a year; a time beyond that, or one that is not a number, comes from a damaged file.
constexpr float MAX_LEVEL_SECONDS = 365 * 24 * 3600.0f;

// The size of the number tells the two forms apart: a present-day time in Unix milliseconds is far
// smaller than the tick count of 1970, and any later tick time is larger.
int64_t StartInUnixMilliseconds(const std::shared_ptr<ProtoMiniLog>& log) {
    const bool isInTicks = log->startDate > DateTimeExtensions::UnixZeroTicks;
    return isInTicks ? DateTimeExtensions::UnixTimeStampMilliSeconds({log->startDate}) : log->startDate;
}

// This reports and does not stop the save. Empty data is reported as well, with length 0, since it
// has no byte other than zero.
void CheckForNULLData(ByteSpan data, const ProtoMiniLog& log) {
    if (std::ranges::any_of(data, [](uint8_t byte) { return byte != 0; })) return;
    Log::Error("All log data was zeroes! Data length {}", data.size());
    Log::Info("log name: {}", log.levelName.value_or(""));
    Log::Info("log trial count: {}", log.trials.size());
    Log::Info("log level time: {}", log.levelTime);
}

/// Nothing for a file that cannot be read. One that has just been moved away by an upload is no news.
template <class Record>
std::optional<Record> TryRead(const std::filesystem::path& file) {
    try {
        return ProtoSerializer::DeserializeProtoObject<Record>(FileOperations::ReadBinaryFileBytesAuto(file));
    } catch (const IOException&) {
        return std::nullopt;
    } catch (const std::exception& error) {
        Log::Exception(error, file.string());
        return std::nullopt;
    }
}

// Compares in milliseconds, so that both forms of the start date pass through the same limits.
// Negative starts are refused, and so are those in the last day before the largest DateTime.
bool HasPossibleStartDate(const std::shared_ptr<ProtoMiniLog>& log) {
    const int64_t start = StartInUnixMilliseconds(log);
    return start >= 0 && start < DateTimeExtensions::UnixTimeStampMilliSeconds(DateTime::MAX) - TimeUnits::ONE_DAY_MS;
}

}

MiniLogs::MiniLogs(int64_t playerID) : PlayerID(playerID) {
    // PlayerID has to be set by now: it selects the folder and is compared with the owner of each
    // archive.
    ConvertLogArchives();
}

DateTime MiniLogs::StartDateOf(const ProtoMiniLog& miniLog) {
    return DateTimeExtensions::CreateDateTimeFromUnixTimeStampMilliSecondsOrCSTimestamp(miniLog.startDate);
}

MiniLogs::Path MiniLogs::Folder(std::string_view subdir) const {
    return DataStorage::Instance().GetPlayerGameDir(PlayerID, subdir);
}

const MiniLogList& MiniLogs::miniLogs() {
    if (!initialLoadComplete) {
        LoadMiniLogs();
        // Set after the loading, so that an exception there leaves the next call to try again.
        // Logs that were already taken in are then skipped by their start dates.
        initialLoadComplete = true;
    }
    return logs;
}

void MiniLogs::LoadMiniLogs() {
    // Where both folders hold a log with the same start date, the unsynched one is kept, because
    // it is read first.
    for (const std::string_view subdir : {UNSYNCHED_MINILOGS_DIR, SYNCHED_MINILOGS_DIR})
        NewLogsLoaded(RecordFile::List(Folder(subdir), MINILOG_EXTENSION));
}

void MiniLogs::NewLogsLoaded(const std::vector<Path>& newLogs) {
    for (const Path& file : newLogs)
        LoadMiniLog(file);
    SortMiniLogs();
}

void MiniLogs::LoadMiniLog(const Path& file) {
    auto record = TryRead<ProtoMiniLog>(file);
    if (!record) return;
    auto log = std::make_shared<ProtoMiniLog>(std::move(*record));
    if (!HasPossibleStartDate(log)) return Log::Error("Invalid start date in {}", file.string());
    // The set decides whether the log is new. This also covers a log that was saved before the
    // first load: it is in the list already, and its own file is skipped here.
    if (startDates.insert(log->startDate).second) logs.push_back(std::move(log));
}

void MiniLogs::SortMiniLogs() {
    // Sorts by the converted start. By the raw numbers, old logs in ticks would come after all
    // newer ones in milliseconds.
    std::ranges::sort(logs, {}, StartInUnixMilliseconds);
}

bool MiniLogs::SaveMiniLog(const std::shared_ptr<ProtoMiniLog>& miniLog, bool addToLogsList) {
    if (addToLogsList) {
        // Compares pointers, so handing in the same object a second time throws.
        if (std::ranges::find(logs, miniLog) != logs.end())
            throw InvalidOperationException(fmt::format("MiniLog with date {} already exists!", miniLog->startDate));
        logs.push_back(miniLog);
        startDates.insert(miniLog->startDate);
        SortMiniLogs();
    }
    // By now the log is in the list, so it counts in the statistics even when no file is written.
    if (!PlayerHandler::IsPlayerSelected()) return false;

    const Bytes data = ProtoSerializer::SerializeProtoObject(miniLog);
    CheckForNULLData(data, *miniLog);
    const Path file = Folder(UNSYNCHED_MINILOGS_DIR) / fmt::format("{}{}", miniLog->startDate, MINILOG_EXTENSION);
    return RecordFile::Write("minilog", file, data, FileFlags::Compression);
}

void MiniLogs::ConvertLogArchives() {
    for (const Path& file : RecordFile::List(Folder(UNSYNCHED_MINILOGS_DIR), MINILOG_ARCHIVE_EXTENSION)) {
        // Caught for each file, so that one bad archive neither stops the others nor lets an
        // exception out of the constructor.
        try {
            ConvertLogArchive(file);
        } catch (const std::exception& error) {
            Log::Exception(error, file.string());
        }
    }
}

/// The archive stays, to be tried again, until every one of its logs has a file.
void MiniLogs::ConvertLogArchive(const Path& file) {
    if (RecordFile::HasData(file)) {
        const auto archive = TryRead<ProtoMiniLogArchive>(file);
        if (!archive) return;
        // An archive with a negative ID is accepted by a player with a positive one: player 12
        // takes an archive of player -5, but not one of player 7.
        const bool madeBeforeRegistration = archive->playerID < 0 && PlayerID > 0;
        if (archive->playerID != PlayerID && !madeBeforeRegistration)
            return Log::Error("Invalid player ID in minilog archive, expecting {}, was {}", PlayerID,
                              archive->playerID);
        // Stops at the first log that could not be written, which includes the case that no player
        // is selected. The next attempt starts again from the first log and uses the same file
        // names, as these come from the start dates.
        if (!std::ranges::all_of(archive->miniLogs, [&](const auto& log) { return SaveMiniLog(log, false); })) return;
    }
    std::filesystem::remove(file);
}

DateTime MiniLogs::GetLastDate() {
    return miniLogs().empty() ? DateTime() : StartDateOf(*logs.back());
}

int64_t MiniLogs::GetTotalPlayTimeMS() {
    int64_t total = 0;
    for (const auto& log : miniLogs()) {
        const float seconds = log->GetLevelTime();
        // The comparison is false for a value that is not a number, so it is skipped before the
        // cast, which has no defined result for it. A time of 90.5 seconds adds 90500.
        if (std::abs(seconds) < MAX_LEVEL_SECONDS) total += static_cast<int64_t>(seconds * 1000);
    }
    return total;
}

float MiniLogs::GetAverageCorrectAnswers(int lastLevels) {
    // Calling miniLogs() here also makes sure that the list is loaded before the loop reads it
    // directly. With 4 logs and 10 asked for, the sum is divided by 4.
    const int count = std::min(lastLevels, static_cast<int>(miniLogs().size()));
    if (count < 1) return 0;
    int correct = 0;
    for (const auto& log : std::span(logs).last(count))
        correct += log->GetCorrectTrialCount();
    return static_cast<float>(correct) / static_cast<float>(count);
}

std::shared_ptr<ProtoMiniLog> MiniLogs::FindMiniLog(int64_t timeStamp) {
    // Compares the stored number as it is, so an old log is found by its ticks and not by the same
    // moment in milliseconds.
    const auto found = std::ranges::find(miniLogs(), timeStamp, &ProtoMiniLog::startDate);
    return found != logs.end() ? *found : nullptr;
}

void MiniLogs::FindLogsForLevel(const std::string& levelName, MiniLogList& logList) {
    for (const auto& log : miniLogs()) {
        if (log->levelName == levelName) logList.push_back(log);
    }
}

void MiniLogs::GetUnsynchedMiniLogFiles(std::set<Path>& localMiniLogs) const {
    GetMiniLogFiles(localMiniLogs, UNSYNCHED_MINILOGS_DIR);
}

void MiniLogs::GetSynchedMiniLogFiles(std::set<Path>& localMiniLogs) const {
    GetMiniLogFiles(localMiniLogs, SYNCHED_MINILOGS_DIR);
}

void MiniLogs::GetMiniLogFiles(std::set<Path>& localMiniLogs, std::string_view subdir) const {
    // Archives that have not been converted are listed too.
    for (const std::string_view extension : {MINILOG_EXTENSION, MINILOG_ARCHIVE_EXTENSION}) {
        const auto files = RecordFile::List(Folder(subdir), extension);
        localMiniLogs.insert(files.begin(), files.end());
    }
}

}
