// A game log's JSON document and the zip archive that holds it. The log server reads both, so their form is fixed.
#include "player/logs/GameLog.h"

#include "core/files/DataStorage.h"
#include "core/files/Zip.h"
#include "core/run/ErrorLog.h"
#include "core/run/VersionInfo.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "player/logs/LogJson.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

namespace {

namespace fs = std::filesystem;

constexpr const char* ARCHIVE_EXTENSION = ".zip";
constexpr const char* DOCUMENT_EXTENSION = ".log";
// ToJSON writes these two keys and ChangePlayerID looks them up, so a changed name would no longer
// match logs that are already stored.
constexpr const char* PLAYER_KEY = "player";
constexpr const char* RESEARCH_CODE_KEY = "researchCode";

// Gives a bare JSON number. Identifiers and times go through the text overload of Add instead and
// appear in quotes.
LogJson Number(int value) {
    return LogJson::Literal(std::to_string(value));
}

LogJson GetSystemInfo() {
    const PlatformFacts& facts = Platform::Facts();
    LogJson info = LogJson::Object();
    info.Add("devicePlatform", EnumName(facts.kind));
    info.Add("buildPlatform", EnumName(VersionInfo::Instance().platform));
    info.Add("deviceModel", facts.deviceModel);
    info.Add("OS", facts.operatingSystem);
    info.Add("OS RAM", std::to_string(facts.systemMemoryMegabytes));
    info.Add("CPU", facts.processorType);
    info.Add("GPU", facts.graphicsDeviceName);
    info.Add("GPU RAM", std::to_string(facts.graphicsMemoryMegabytes));
    return info;
}

// Only the name is written unconditionally. A missing "target" member means false.
LogJson GetJSONItem(const TrialLogItem& item) {
    LogJson json = LogJson::Object();
    json.Add("name", item.name);
    if (item.text) json.Add("text", *item.text);
    if (item.image) json.Add("image", *item.image);
    if (item.type) json.Add("type", *item.type);
    if (item.target) json.Add("target", LogJson::Literal("true"));
    return json;
}

template <class List, class Convert>
LogJson ArrayOf(const List& list, Convert convert) {
    LogJson array = LogJson::Array();
    for (const auto& element : list)
        array.Append(convert(element));
    return array;
}

// The event's parameters become members beside its type and time stamp, in their logged order. A
// repeated key gives a repeated member.
LogJson EventToJSON(const GameLogEvent& logEvent) {
    LogJson json = LogJson::Object();
    json.Add(GameLog::EVENT_TYPE_STR, EnumName(logEvent.eventType));
    json.Add(GameLog::TIMESTAMP_STR, std::to_string(logEvent.timeStamp));
    for (const LogEventParameter& parameter : logEvent.parameters)
        json.Add(parameter.key, parameter.value);

    // Only a trial has nested lists, and an empty one is omitted. The events inside a trial are
    // stored as plain GameLogEvent values, so this cast fails for them and the recursion ends one
    // level down.
    if (const auto* trial = dynamic_cast<const GameLogTrial*>(&logEvent)) {
        if (!trial->trialLogItems.empty()) json.Add("trialItems", ArrayOf(trial->trialLogItems, GetJSONItem));
        if (!trial->trialEvents.empty()) json.Add("trialEvents", ArrayOf(trial->trialEvents, EventToJSON));
    }
    return json;
}

// Compares the end of the whole path without regard to case, so "a.ZIP" counts as an archive.
bool HasExtension(const fs::path& file, std::string_view extension) {
    return Text::EndsWithIgnoreCase(file.string(), extension);
}

// Writer and readers derive the entry's name from the archive's own: "a_5.zip" holds "a_5.log".
// Renaming an archive on disk would therefore make its document impossible to find by this name.
std::string DocumentEntryOf(const fs::path& archive) {
    return archive.stem().string() + DOCUMENT_EXTENSION;
}

}

std::string GameLog::ToJSON() const {
    LogJson json = LogJson::Object();
    json.Add("logVersion", Number(LOG_VERSION));
    json.Add("logType", Number(static_cast<int>(logType)));
    json.Add("date", std::to_string(startTime));
    json.Add("gameID", EnumName(gameID));
    json.Add("versionCode", Number(VersionInfo::Instance().versionCode));
    json.Add("user", std::to_string(userID));
    json.Add(PLAYER_KEY, std::to_string(playerID));
    // Written whenever a code is set, even an empty one.
    if (researchCode) json.Add(RESEARCH_CODE_KEY, *researchCode);
    // A log that began as a session and was turned into a level log by StartLevel no longer gets
    // this member.
    if (logType == GameLogType::Session) json.Add("System Info", GetSystemInfo());
    json.Add(EVENTS_STR, ArrayOf(events, [](const auto& event) { return EventToJSON(*event); }));
    return json.ToString();
}

// Type and start time identify the file, so saving the same log again gives the same name.
// StartLevel changes the type and with it the name.
std::string GameLog::GetLogFileName() const {
    return fmt::format("{}_{}", logType, startTime);
}

// The directory depends on playerID, so a change of player between two saves would put them in
// different places.
fs::path GameLog::GetLogFile() const {
    return DataStorage::Instance().GetUnsynchedLogsDir(playerID) / (GetLogFileName() + ARCHIVE_EXTENSION);
}

bool GameLog::SaveLocally() {
    // A file is announced before it is made, as a recording is, and may never have come to be.
    std::error_code ignored;
    // A file whose existence cannot be determined is dropped as well, because this form of exists
    // returns false on an error.
    std::erase_if(extraFiles, [&](const fs::path& extra) { return !fs::exists(extra, ignored); });

    const fs::path file = GetLogFile();
    // The document is built inside the callback, so building it is part of the attempt that
    // TrySave makes.
    const auto write = [&] { ZipFileCreator::CreateZip(file, ToJSON(), DocumentEntryOf(file), extraFiles); };
    // On failure the extra files stay on disk and in the list, ready for another attempt.
    if (!RecordFile::TrySave("game log", write)) return false;

    // The originals are deleted only after the archive has been saved. The exchange empties the
    // list, so a later save does not look for them again, and a failed deletion is ignored.
    for (const fs::path& extra : std::exchange(extraFiles, {}))
        fs::remove(extra, ignored);
    ErrorLog::LogWithoutConsole("Log saved to " + file.string());
    Platform::Facts().scanMediaFile(file);
    return true;
}

// The extension alone decides how the file is read; its content is not examined.
std::string GameLog::DeserializeToJSON(const fs::path& logFile) {
    if (HasExtension(logFile, ARCHIVE_EXTENSION))
        return ZipFileExtractor::ReadZipAsString(logFile, DocumentEntryOf(logFile));
    if (HasExtension(logFile, DOCUMENT_EXTENSION)) return FileOperations::ReadTextFile(logFile);
    throw InvalidOperationException("Invalid file extension, " + logFile.string());
}

void GameLog::ChangePlayerID(const fs::path& logFile, int64_t oldPlayerID, int64_t newPlayerID,
                             const std::optional<std::string>& oldResearchCode,
                             const std::optional<std::string>& newResearchCode) {
    // A file without data is passed over silently, outside the try block.
    if (!RecordFile::HasData(logFile)) return;
    try {
        LogJson json = LogJson::Parse(DeserializeToJSON(logFile));

        const LogJson* player = json.Find(PLAYER_KEY);
        // A new identifier of 0 means that the player stays as it is. Otherwise the stored number
        // must equal the old one: with 7 stored, a change from 7 to 9 applies and one from 8 to 9
        // does not.
        const bool changesPlayer = newPlayerID != 0 && player && Format::TryParseLong(player->Text()) == oldPlayerID;
        // With neither change to make, the file is not rewritten.
        if (!changesPlayer && !newResearchCode) return;
        if (changesPlayer) json.SetMember(PLAYER_KEY, std::to_string(newPlayerID));

        const LogJson* code = json.Find(RESEARCH_CODE_KEY);
        // Without an old code the new one is set whatever the log holds, and added if it holds
        // none. With an old code, only a log that carries exactly that code is changed.
        if (newResearchCode && (!oldResearchCode || (code && code->Text() == *oldResearchCode)))
            json.SetMember(RESEARCH_CODE_KEY, *newResearchCode);

        if (HasExtension(logFile, ARCHIVE_EXTENSION))
            ZipFileCreator::ReplaceEntry(logFile, json.ToString(), DocumentEntryOf(logFile));
        else
            ZipFileCreator::CreateZip(logFile, json.ToString(), logFile.filename().string());
    } catch (const std::exception& error) {
        // Errors from reading, parsing and writing all end here, so the caller gets no sign of
        // failure beyond the log entry.
        Log::Error("Exception while updating log zip: {}", error.what());
    }
}

}
