// The player's progress counter and the time stamps of synchronisation, which share one line of text.
#include "player/Player.h"

#include "core/files/DataStorage.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

namespace {

// One critical change moves the counter as far as ten normal ones: from 40, a critical change
// gives 50 and a normal one gives 41.
constexpr int CRITICAL_CHANGE_POINTS = 10;
constexpr int NORMAL_CHANGE_POINTS = 1;

std::filesystem::path CounterFile(int64_t playerID) {
    return DataStorage::Instance().GetPlayerGameFile(playerID, Player::WENDRAPOINTS_FILE);
}

}

/// Older files stop after any pair of fields.
Player::WendraPoints Player::WendraPoints::Parse(std::string_view text) {
    // The position in the line is the only thing that names a field, so this order must stay the
    // same as the one in ToString.
    const std::vector<std::string> fields = Text::Split(text, ',');
    // Up to seven fields must come in pairs: "5,3" passes, while "5,3,7" throws. A ninth field,
    // the data version, is allowed to stand alone.
    if (fields.size() < 8 && fields.size() % 2 != 0) throw FormatException("A field of the counter file is missing");

    const auto ticksAt = [&](size_t index) -> int64_t {
        return index < fields.size() ? DateTime::FromTicks(Format::ParseLong(fields[index])).ticks : 0;
    };
    return {.local = Format::ParseLong(fields[0]),
            .server = Format::ParseLong(fields[1]),
            .knownServerData = ticksAt(2),
            .loadedServerData = ticksAt(3),
            .downloadedMinilog = ticksAt(4),
            .minilogOnServer = ticksAt(5),
            .downloadedLog = ticksAt(6),
            .logOnServer = ticksAt(7),
            .serverDataVersion = fields.size() > 8 ? Format::ParseInt(fields[8]) : 0};
}

std::string Player::WendraPoints::ToString() const {
    return fmt::format("{},{},{},{},{},{},{},{},{}", local, server, knownServerData, loadedServerData,
                       downloadedMinilog, minilogOnServer, downloadedLog, logOnServer, serverDataVersion);
}

void Player::EnsureWendraPointsFileLoaded() const {
    if (points) return;
    // The zeros are in place before anything can return or throw, so the test player, a missing
    // file and a damaged file all end with usable values, and later calls do not read again.
    points = WendraPoints();
    if (IsTestPlayer()) return;
    const auto file = CounterFile(playerID());
    if (!RecordFile::HasData(file)) return;

    std::string text;
    try {
        // The text is declared outside the try block so that the log below can show it; it is
        // empty there when the read itself failed.
        text = FileOperations::ReadTextFile(file);
        points = WendraPoints::Parse(text);
    } catch (const std::exception& error) {
        std::error_code ignored;
        Log::Exception(error, file.string());
        Log::Info("File contents: {}", text);
        Log::Info("File length: {}", std::filesystem::file_size(file, ignored));
        std::filesystem::remove(file, ignored);
    }
}

void Player::SaveWendraPointsFile() const {
    if (IsTestPlayer() || readOnly) return;
    RecordFile::TrySave("progress counter",
                        [&] { FileOperations::WriteTextFile(CounterFile(playerID()), Points().ToString()); });
}

const Player::WendraPoints& Player::Points() const {
    EnsureWendraPointsFileLoaded();
    return *points;
}

void Player::SetPoint(int64_t WendraPoints::* field, int64_t value) {
    // Points() reads the file if need be, which is what makes it valid to dereference the optional
    // below. An unchanged value costs no write.
    if (Points().*field == value) return;
    (*points).*field = value;
    SaveWendraPointsFile();
}

void Player::ProgressChanged(DataChangeImportance importance) {
    if (importance == DataChangeImportance::Critical) ChangeWendraPointsCount(CRITICAL_CHANGE_POINTS);
    if (importance == DataChangeImportance::Normal) ChangeWendraPointsCount(NORMAL_CHANGE_POINTS);
}

// Goes through SetPoint, so a change is written at once, except for the test player and a
// read-only one, whose counters move in memory only.
void Player::ChangeWendraPointsCount(int deltaPoints) {
    SetLocalWendraPoints(LocalWendraPoints() + deltaPoints);
}

}
