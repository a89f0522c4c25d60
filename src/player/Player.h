#pragma once

#include "data/PlayerRecords.h"
#include "data/Serializable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/scene/Object.h"
#include "player/ProgressID.h"

#include <filesystem>

namespace WendraGame {

class AnalysisData;
class AvatarColors;
class MiniLogs;
class PlayedLevels;
class PlayerAlerts;
class PlayerAvatarSettings;
class PlayerProgress;
class ProgressOverview;
class Texture;

namespace stats {
struct PlayerKnowledge;
}

/// A child who plays: who they are, and the owner of all their other records.
///
/// A player read from its file holds no progress, analysis data or avatar settings until LoadLocalData. The identifier
/// is 0 for the test player, negative for one known only on this device and positive once the server has given one.
class Player : public Object, public IWendraSerializable, public std::enable_shared_from_this<Player> {
public:
    static constexpr std::string_view WENDRAPOINTS_FILE = "wendrapoints";
    static constexpr std::string_view AVATAR_THUMBNAIL_FILE = "thumbnail.png";
    static constexpr int MIN_NAME_LENGTH = 3;

    /// To be filled by Deserialize.
    Player() = default;
    /// A new player, with all records in memory and nothing on disk.
    explicit Player(int64_t playerID);
    Player(const Player&) = delete;

    /// Takes out white space, mark-up characters and whatever the game's font cannot show.
    static std::string CleanPlayerName(std::string_view name);
    /// Whether the name is long enough and free in the current group.
    static bool IsPlayerNameOK(const std::string& name);

    int64_t playerID() const { return protoData.playerID; }
    /// The records in memory follow; the files do not.
    void SetPlayerID(int64_t playerID);
    /// The identifier that the player has or had while known only on this device; 0 when there never was one.
    int64_t localPlayerID() const;
    void SetLocalPlayerID(int64_t playerID) { protoData.localPlayerID = playerID; }
    bool IsTestPlayer() const { return playerID() == 0; }
    bool IsRegistered() const { return playerID() > 0; }
    bool IsArchived() const;

    // These are written by PlayerHandler::SavePlayerToDisk.
    std::string playerName() const { return protoData.playerName.value_or(""); }
    void SetPlayerName(std::string name) { protoData.playerName = std::move(name); }
    Gender gender() const { return protoData.gender; }
    void SetGender(Gender value) { protoData.gender = value; }
    const std::optional<std::string>& passCode() const { return protoData.passCode; }
    void SetPassCode(std::optional<std::string> code) { protoData.passCode = std::move(code); }
    const std::optional<std::string>& ResearchCode() const { return protoData.additionalText; }
    void SetResearchCode(std::optional<std::string> code) { protoData.additionalText = std::move(code); }
    bool isShared() const { return protoData.isShared; }
    void SetShared(bool shared) { protoData.isShared = shared; }
    bool excludedFromAnalysis() const { return protoData.excludeFromAnalysis; }
    void SetExcludedFromAnalysis(bool excluded) { protoData.excludeFromAnalysis = excluded; }
    DateTime createdTimeStamp() const { return {protoData.created}; }
    void SetCreatedTimeStamp(DateTime time) { protoData.created = time.ticks; }
    DateTime ProfileLoadedFromServerTimeStamp() const { return {protoData.timeStamp}; }
    void SetProfileLoadedFromServerTimeStamp(DateTime time) { protoData.timeStamp = time.ticks; }

    /// Kept in the progress; empty when none is chosen.
    std::string ImmigrantContentLanguage() const;
    void SetImmigrantContentLanguage(const std::string& language);

    /// Changes are neither saved nor sent. The flag itself is not saved.
    bool readOnly = false;

    // A record that is set takes the player's identifier, and its changes raise the progress counter.
    const Shared<PlayerProgress>& progress() const { return progressData; }
    void SetProgress(std::shared_ptr<PlayerProgress> record);
    const Shared<AnalysisData>& analysisData() const { return analysis; }
    void SetAnalysisData(std::shared_ptr<AnalysisData> record);
    const Shared<PlayerAvatarSettings>& avatarSettings() const { return avatar; }
    void SetAvatarSettings(std::shared_ptr<PlayerAvatarSettings> record);

    const Shared<PlayedLevels>& playedLevels() const;
    const Shared<AvatarColors>& avatarColors() const { return colors; }
    /// These three are created or loaded on first use.
    const Shared<WendraGame::MiniLogs>& MiniLogs();
    const Shared<ProgressOverview>& progressOverview();
    const Shared<PlayerAlerts>& Alerts();
    bool IsOverviewLoaded() const { return overview != nullptr; }
    void SetAlerts(std::shared_ptr<PlayerAlerts> newAlerts) { alerts = std::move(newAlerts); }

    /// Computed from the mini-logs when none is held. Empty in an edition that has no processor for it.
    const Shared<stats::PlayerKnowledge>& GetCurrentPlayerKnowledge();
    void SetCurrentPlayerKnowledge(std::shared_ptr<stats::PlayerKnowledge> knowledge);

    /// Gives the player fresh progress, avatar settings and alerts.
    void Init();
    void ResetPlayer() { Init(); }

    // A record that is waiting to be saved is newer than its file, so loading takes that record instead.
    void LoadLocalData();
    void LoadLocalPlayerProgress();
    void LoadLocalAnalysisData();
    void LoadLocalAvatarSettings();
    void LoadLocalProgressOverview(bool loadAlerts);
    void LoadAlerts();
    void LoadAvatarColors();
    /// Writes the progress, analysis data and avatar settings at once.
    void SaveLocalData();
    /// Drops the progress and the analysis data.
    void UnloadProgressData();
    /// Brings the overview's times up to date and writes it.
    void UpdateProgressOverviewTimes();

    /// The progress counter grows with every change; against the server's, it says whose data is newer. It and the
    /// values after it are read from their file on first use, and written whenever one changes.
    int64_t LocalWendraPoints() const { return Points().local; }
    void SetLocalWendraPoints(int64_t value) { SetPoint(&WendraPoints::local, value); }
    int64_t ServerWendraPoints() const { return Points().server; }
    void SetServerWendraPoints(int64_t value) { SetPoint(&WendraPoints::server, value); }
    /// Of the newest game state known to be on the server.
    DateTime CurrentKnownServerDataTimeStamp() const { return {Points().knownServerData}; }
    void SetCurrentKnownServerDataTimeStamp(DateTime time) { SetPoint(&WendraPoints::knownServerData, time.ticks); }
    /// Of the server's game state on which the device's data rests.
    DateTime LoadedServerDataTimeStamp() const { return {Points().loadedServerData}; }
    void SetLoadedServerDataTimeStamp(DateTime time) { SetPoint(&WendraPoints::loadedServerData, time.ticks); }
    DateTime LatestDownloadedMinilog() const { return {Points().downloadedMinilog}; }
    void SetLatestDownloadedMinilog(DateTime time) { SetPoint(&WendraPoints::downloadedMinilog, time.ticks); }
    DateTime LatestMinilogOnServer() const { return {Points().minilogOnServer}; }
    void SetLatestMinilogOnServer(DateTime time) { SetPoint(&WendraPoints::minilogOnServer, time.ticks); }
    DateTime LatestDownloadedLog() const { return {Points().downloadedLog}; }
    void SetLatestDownloadedLog(DateTime time) { SetPoint(&WendraPoints::downloadedLog, time.ticks); }
    DateTime LatestLogOnServer() const { return {Points().logOnServer}; }
    void SetLatestLogOnServer(DateTime time) { SetPoint(&WendraPoints::logOnServer, time.ticks); }
    int CurrentKnownServerDataVersion() const { return static_cast<int>(Points().serverDataVersion); }
    void SetCurrentKnownServerDataVersion(int version) { SetPoint(&WendraPoints::serverDataVersion, version); }

    void ProgressChanged(DataChangeImportance importance);
    void ChangeWendraPointsCount(int deltaPoints);
    /// Zeroes the counters and time stamps in memory.
    void InitGameSpecificPlayerData() { points = WendraPoints(); }
    void EnsureWendraPointsFileLoaded() const;
    void SaveWendraPointsFile() const;

    std::string GetThumbnailKey() const;
    std::filesystem::path GetThumbnailFile() const;
    /// Whether the picture is missing, or older than the player's last change.
    bool ThumbnailNeedsUpdating() const;
    /// Null when the player has no picture.
    std::shared_ptr<Texture> LoadThumbnail();
    /// Null deletes the picture.
    void SaveThumbnail(const std::shared_ptr<Texture>& picture);

    /// The game logs that have not been sent yet, and those that have.
    std::vector<std::filesystem::path> GetLocalLogFiles(bool includeSessionLogs) const;
    std::vector<std::filesystem::path> GetSynchedLogFiles(bool includeSessionLogs) const;
    static std::vector<std::filesystem::path> GetLogFiles(bool includeSessionLogs, const std::filesystem::path& folder);

    /// Whether the device holds game state or mini-logs that the server lacks. May load the player's data.
    bool HasUnsynchedGameData();
    bool HasUnSynchedMiniLogs();
    bool HasUnSynchedLogs(bool includeSessionLogs) const;

    /// Moves the player's folder, and has the files, the unsent logs, the groups and the cache follow. False, with
    /// nothing changed, when the folder could be neither moved nor copied.
    bool ChangePlayerID(int64_t oldPlayerID, int64_t newPlayerID,
                        const std::optional<std::string>& oldResearchCode = {},
                        const std::optional<std::string>& newResearchCode = {});
    static void UpdatePlayerIDInGroups(int64_t oldID, int64_t newID);

    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::Player; }
    Bytes Serialize() override;
    /// Throws for empty or damaged bytes.
    void Deserialize(ByteSpan data) override;
    bool Equals(const Player& other) const;

private:
    /// The contents of the counter file. Times are in ticks.
    struct WendraPoints {
        int64_t local = 0;
        int64_t server = 0;
        int64_t knownServerData = 0;
        int64_t loadedServerData = 0;
        int64_t downloadedMinilog = 0;
        int64_t minilogOnServer = 0;
        int64_t downloadedLog = 0;
        int64_t logOnServer = 0;
        int64_t serverDataVersion = 0;

        static WendraPoints Parse(std::string_view text);
        std::string ToString() const;
    };

    const WendraPoints& Points() const;
    void SetPoint(int64_t WendraPoints::* field, int64_t value);
    template <class Record>
    void Link(Shared<Record>& held, std::shared_ptr<Record> record);

    ProtoPlayer protoData;
    /// Absent until the file has been read.
    mutable std::optional<WendraPoints> points;
    Shared<PlayerProgress> progressData;
    Shared<AnalysisData> analysis;
    Shared<PlayerAvatarSettings> avatar;
    Shared<AvatarColors> colors;
    Shared<WendraGame::MiniLogs> miniLogs;
    Shared<ProgressOverview> overview;
    Shared<PlayerAlerts> alerts;
    Shared<stats::PlayerKnowledge> currentPlayerKnowledge;
};

}
