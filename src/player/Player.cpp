/*
 * Holds a player's profile together with the records that belong to it: progress, analysis data,
 * avatar settings, logs, progress overview and alerts. The first three go through Link, which
 * keeps their player ID, change event and queued saves in step with this object. Loading prefers a
 * record still waiting to be saved over the file. Logs, overview, alerts and knowledge are made on
 * first use, and UpdateProgressOverviewTimes condenses the other records into the overview and
 * saves it.
 */
#include "player/Player.h"

#include "avatar/AvatarColors.h"
#include "avatar/PlayerAvatarSettings.h"
#include "core/files/DataStorage.h"
#include "core/text/AvailableChars.h"
#include "core/util/DateTimeExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "player/Adults.h"
#include "player/PlayerGroup.h"
#include "player/User.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/logs/LogEventParameter.h"
#include "player/logs/MiniLogs.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "player/records/RecordFile.h"
#include "player/stats/PlayerDataProcessor.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(Player, WendraSerializableID::Player);

namespace {

// Ends with U+FFFD, the replacement character that stands for text that could not be decoded.
constexpr std::u16string_view FORBIDDEN_IN_NAMES = u"<>[]/{}\\^~*:;|$#+?\uFFFD";

/// The record that is waiting to be saved, or else what the file holds.
template <class Record>
std::shared_ptr<Record> LoadNewest(int64_t playerID) {
    if (PlayerDataSaver::Exists()) {
        // A queued record is newer than its file, so reading the file instead would lose the
        // latest changes.
        if (auto unsaved = PlayerDataSaver::Instance().FindQueued<Record>(playerID)) return unsaved;
    }
    return Record::LoadFromFile(playerID);
}

}

Player::Player(int64_t playerID) {
    protoData.playerID = playerID;
    SetCreatedTimeStamp(DateTime::UtcNow());
    Init();
}

// Needs the player ID to be set. Progress starts out blank here and is only read by
// LoadLocalPlayerProgress, while the analysis data is loaded at once. The colors come after the
// progress because they are built on it.
void Player::Init() {
    SetProgress(std::make_shared<PlayerProgress>(playerID()));
    SetAnalysisData(LoadNewest<AnalysisData>(playerID()));
    SetAvatarSettings(std::make_shared<PlayerAvatarSettings>(playerID(), gender()));
    miniLogs = nullptr;
    LoadAvatarColors();
    alerts = std::make_shared<PlayerAlerts>();
}

// Drops unsuitable characters instead of refusing the name: "An na*" becomes "Anna". The result
// can be shorter than allowed or empty, so IsPlayerNameOK has to be asked afterwards.
std::string Player::CleanPlayerName(std::string_view name) {
    std::u16string units = Text::ToUtf16(name);
    std::erase_if(units, [](char16_t unit) {
        return FORBIDDEN_IN_NAMES.find(unit) != std::u16string_view::npos || Text::IsWhiteSpace(unit) ||
               !AvailableChars::IsAvailable(unit);
    });
    return Text::FromUtf16(units);
}

// Checks only the length and that the name is new to the current group; it does not look for
// forbidden characters.
bool Player::IsPlayerNameOK(const std::string& name) {
    return Text::Length(name) >= MIN_NAME_LENGTH &&
           !Adults::Instance().CurrentUser()->CurrentGroup()->ContainsPlayerName(name);
}

// Each record carries its own copy of the ID, so all that are loaded must change with the profile.
// The overview needs no change, as it is given the ID whenever it is loaded or saved.
void Player::SetPlayerID(int64_t playerID) {
    protoData.playerID = playerID;
    if (progressData) progressData->SetPlayerID(playerID);
    if (analysis) analysis->SetPlayerID(playerID);
    if (avatar) avatar->SetPlayerID(playerID);
    if (miniLogs) miniLogs->PlayerID = playerID;
}

int64_t Player::localPlayerID() const {
    // Without a stored local ID, a negative player ID serves as one and a positive ID gives 0: -5
    // stays -5, but 812 becomes 0.
    return protoData.localPlayerID != 0 ? protoData.localPlayerID : std::min<int64_t>(playerID(), 0);
}

bool Player::IsArchived() const {
    return Adults::Instance().IsArchived(playerID());
}

std::string Player::ImmigrantContentLanguage() const {
    return progress()->GetSetting(ProgressID::KelvastContentLanguage, "");
}

void Player::SetImmigrantContentLanguage(const std::string& language) {
    progress()->SetSetting(ProgressID::KelvastContentLanguage, language);
}

// Swaps a held record for another. The old one stops reporting changes to this player, and its
// queued save is discarded so that it cannot be written over its successor. Linking the same
// record again, as happens when LoadNewest finds it in the queue, keeps that save, and so does
// linking null.
template <class Record>
void Player::Link(Shared<Record>& held, std::shared_ptr<Record> record) {
    if (held) {
        held->ProgressChangeEvent.Remove(this, &Player::ProgressChanged);
        const bool superseded = record && record != held;
        if (superseded && PlayerDataSaver::Exists()) PlayerDataSaver::Instance().Discard(*held);
    }
    held = std::move(record);
    if (held) {
        held->SetPlayerID(playerID());
        held->ProgressChangeEvent.AddUnique(this, &Player::ProgressChanged);
    }
}

void Player::SetProgress(std::shared_ptr<PlayerProgress> record) {
    Link(progressData, std::move(record));
}

void Player::SetAnalysisData(std::shared_ptr<AnalysisData> record) {
    Link(analysis, std::move(record));
}

void Player::SetAvatarSettings(std::shared_ptr<PlayerAvatarSettings> record) {
    Link(avatar, std::move(record));
}

const Shared<PlayedLevels>& Player::playedLevels() const {
    return progress()->playedLevels();
}

const Shared<MiniLogs>& Player::MiniLogs() {
    // The namespace is needed because inside this class the plain name means the method.
    if (!miniLogs) miniLogs = std::make_shared<WendraGame::MiniLogs>(playerID());
    return miniLogs;
}

const Shared<ProgressOverview>& Player::progressOverview() {
    if (!overview) LoadLocalProgressOverview(true);
    return overview;
}

const Shared<PlayerAlerts>& Player::Alerts() {
    if (!alerts) LoadAlerts();
    return alerts;
}

const Shared<stats::PlayerKnowledge>& Player::GetCurrentPlayerKnowledge() {
    // Processing may leave the knowledge unset. The error is then logged and an empty pointer
    // returned, which callers must expect.
    if (!currentPlayerKnowledge) GameSettings::PlayerDataProcessor()->ProcessPlayerData(*this);
    if (!currentPlayerKnowledge)
        Log::Error("Game didn't have a processor for CurrentPlayerKnowledge.PlayerKnowledge, yet it requires it.");
    return currentPlayerKnowledge;
}

void Player::SetCurrentPlayerKnowledge(std::shared_ptr<stats::PlayerKnowledge> knowledge) {
    currentPlayerKnowledge = std::move(knowledge);
}

// The times come last, since they are worked out from the records loaded before them.
void Player::LoadLocalData() {
    LoadLocalPlayerProgress();
    LoadLocalAnalysisData();
    LoadLocalAvatarSettings();
    LoadLocalProgressOverview(true);
    UpdateProgressOverviewTimes();
}

void Player::LoadLocalPlayerProgress() {
    SetProgress(LoadNewest<PlayerProgress>(playerID()));
    // The colors were built on the previous progress record and have to be made anew for this one.
    LoadAvatarColors();
}

void Player::LoadAvatarColors() {
    colors = std::make_shared<AvatarColors>(progressData);
}

void Player::LoadLocalAnalysisData() {
    SetAnalysisData(LoadNewest<AnalysisData>(playerID()));
    // Dropped so that the next call of MiniLogs() builds them afresh.
    miniLogs = nullptr;
}

// Tries three sources in turn: a queued or stored record, then the settings already held, then
// defaults. Only the defaults are written to disk at once.
void Player::LoadLocalAvatarSettings() {
    if (auto loaded = LoadNewest<PlayerAvatarSettings>(playerID())) return SetAvatarSettings(std::move(loaded));

    const bool explain = Platform::Facts().isDebugBuild;
    if (avatar) {
        if (explain)
            Log::Info("Unable to reload player ({} - {}) avatar settings from server/file. Using existing values.",
                      playerName(), playerID());
        return;
    }
    if (explain)
        Log::Warning("Unable to load player ({} - {}) avatar settings from server/file (usually a player created in "
                     "another game). Using default values.",
                     playerName(), playerID());
    SetAvatarSettings(std::make_shared<PlayerAvatarSettings>(playerID(), gender()));
    avatar->SaveToDisk();
}

void Player::LoadLocalProgressOverview(bool loadAlerts) {
    // Empty objects are put in place first, so a failed read still leaves something usable. It
    // also prevents endless recursion: LoadAlerts calls progressOverview(), which would call this
    // method again if the overview were still null.
    overview = std::make_shared<ProgressOverview>();
    alerts = std::make_shared<PlayerAlerts>();
    try {
        if (!IsTestPlayer()) overview->LoadFromDisk(playerID());
        if (loadAlerts) LoadAlerts();
    } catch (const std::exception& error) {
        Log::Warning("Could not read the progress overview of player {}: {}", playerID(), error.what());
    }
}

void Player::LoadAlerts() {
    alerts = PlayerAlerts::DeserializeFrom(*progressOverview());
}

void Player::SaveLocalData() {
    // Records may be absent, for instance after UnloadProgressData, and those are skipped.
    if (progressData) progressData->SaveToDisk();
    if (analysis) analysis->SaveToDisk();
    if (avatar) avatar->SaveToDisk();
}

// Linking null releases the records but leaves their queued saves alone, so a later load can pick
// them up again.
void Player::UnloadProgressData() {
    SetProgress(nullptr);
    SetAnalysisData(nullptr);
}

// Loads progress and analysis data again if they were unloaded, so it can be called at any time.
// Test players are left out and get no overview file from here.
void Player::UpdateProgressOverviewTimes() {
    if (IsTestPlayer()) return;
    if (!progressData) LoadLocalPlayerProgress();
    if (!analysis) LoadLocalAnalysisData();
    ProgressOverview& summary = *progressOverview();

    // An empty language leaves the one already in the overview untouched.
    if (const std::string language = ImmigrantContentLanguage(); !language.empty())
        summary.SetString(ProgressOverview::KEY_IMMIGRANT_CONTENT_LANGUAGE, language);

    const DateTime lastPlayed = std::max(progressData->lastPlayedTimeStamp(), MiniLogs()->GetLastDate());
    const bool neverPlayedHere = DateTimeExtensions::IsUnixZeroOrLess(lastPlayed);
    // With no play recorded on this device, the time of the loaded server data stands in for the
    // last play.
    summary.SetLastPlayedTimeStamp(neverPlayedHere ? LoadedServerDataTimeStamp() : lastPlayed);
    // Includes the overview's own figure, so the total never shrinks: with 40 minutes in the
    // analysis, 55 in the overview and 50 in the logs it stays 55. The total play time below is
    // then at least 55 as well.
    summary.SetTotalLevelTime(
        std::max({analysis->TotalLevelTimeMS(), summary.totalLevelTime(), MiniLogs()->GetTotalPlayTimeMS()}));
    // The time in levels is part of the time played, whichever measure saw more of it.
    summary.SetTotalPlayTime(std::max(analysis->TotalGameTimeMS(), summary.totalLevelTime()));
    summary.SaveToDisk(playerID());
}

std::vector<std::filesystem::path> Player::GetLocalLogFiles(bool includeSessionLogs) const {
    return GetLogFiles(includeSessionLogs, DataStorage::Instance().GetUnsynchedLogsDir(playerID()));
}

std::vector<std::filesystem::path> Player::GetSynchedLogFiles(bool includeSessionLogs) const {
    return GetLogFiles(includeSessionLogs, DataStorage::Instance().GetSynchedLogsDir(playerID()));
}

std::vector<std::filesystem::path> Player::GetLogFiles(bool includeSessionLogs, const std::filesystem::path& folder) {
    auto files = RecordFile::List(folder);
    if (!includeSessionLogs) {
        const std::string prefix = EnumName(GameLogType::Level);
        // Tells level logs by the start of the file name, which has to match the enumerator's
        // name; renaming that would hide existing files.
        std::erase_if(files, [&](const auto& file) { return !file.filename().string().starts_with(prefix); });
    }
    return files;
}

Bytes Player::Serialize() {
    return ProtoSerializer::SerializeProtoObject(protoData);
}

void Player::Deserialize(ByteSpan data) {
    // Refused before protoData is touched, so the player keeps its present values.
    if (data.empty()) throw IOException("Trying to deserialize empty data");
    // Replaces the profile alone. Records already linked keep their old player ID until
    // SetPlayerID is called or they are linked again.
    protoData = ProtoSerializer::DeserializeProtoObject<ProtoPlayer>(data);
    protoData.playerName = playerName();
}

// Compares profile fields and the server data's time stamp only; two players with different
// progress or avatar records can still be equal.
bool Player::Equals(const Player& other) const {
    return playerID() == other.playerID() && playerName() == other.playerName() && gender() == other.gender() &&
           createdTimeStamp() == other.createdTimeStamp() &&
           CurrentKnownServerDataTimeStamp() == other.CurrentKnownServerDataTimeStamp() &&
           ResearchCode() == other.ResearchCode();
}

}
