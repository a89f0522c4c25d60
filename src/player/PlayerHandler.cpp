/*
 * Keeps track of who is playing and finds, loads, saves and deletes players on disk. One strong
 * reference marks the current player, while a map of weak ones lets repeated loads share an object
 * without keeping it alive. Choosing or leaving a player replaces the session times before the
 * change event goes out, so listeners see matching state. Listing the players also tidies up,
 * since a folder without a usable player is moved aside on the way. Players without a server
 * identifier live under negative numbers, and 0 belongs to the test player.
 */
#include "player/PlayerHandler.h"

#include "core/files/DataStorage.h"
#include "core/run/ErrorLog.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/routine/Time.h"
#include "player/Adults.h"
#include "player/PlayerGroup.h"
#include "player/SessionPlayTimes.h"
#include "player/User.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/RecordFile.h"
#include "shell/watchers/Watchers.h"

namespace WendraGame::PlayerHandler {

namespace {

namespace fs = std::filesystem;

constexpr int MAX_TEMP_ID_TRIES = 50;
constexpr int SECOND_LOOK_DELAY_MS = 200;
constexpr float MIN_REPORTED_PLAY_SECONDS = 2;
constexpr const char* FIRST_INSTALL_KEY = "firstInstall";

// Null means that nobody is playing. Apart from Reset, changes are followed by OnPlayerChanged,
// which keeps the session times in step.
Shared<Player> currentPlayer;
Shared<Player> testPlayer;
Shared<SessionPlayTimes> currentPlayerSessionTimes;
// Weak references, so an entry can outlive its player. Read it through FindCached, which drops
// such entries.
std::map<int64_t, std::weak_ptr<Player>> loadedPlayers;
double analyticsStartTime = 0;
// The last temporary identifier handed out. It only ever goes down, and Reset leaves it alone, so
// none is given twice in one run.
int64_t lastTempPlayerID = 0;

void OnPlayerChanged() {
    // Must come before the event, whose handlers may ask for the session times. A new player
    // starts from zero, and leaving gives null.
    currentPlayerSessionTimes = currentPlayer ? std::make_shared<SessionPlayTimes>() : nullptr;
    PlayerChangedEvent.Raise();
}

std::shared_ptr<Player> FindCached(int64_t playerID) {
    const auto entry = loadedPlayers.find(playerID);
    if (entry == loadedPlayers.end()) return nullptr;
    // Locking once both tests and holds the player, so it cannot be destroyed between the check
    // and the return.
    auto player = entry->second.lock();
    if (!player) loadedPlayers.erase(entry);
    return player;
}

/// Another thread may be between creating a player's folder and writing the file.
bool PlayerFileAppears(int64_t playerID) {
    if (fs::exists(GetPlayerFile(playerID))) return true;
    // Blocks the calling thread, so each folder that really has no file adds 200 ms to a listing.
    GameLock::Sleep(SECOND_LOOK_DELAY_MS);
    return fs::exists(GetPlayerFile(playerID));
}

/// The player whose folder this is. A folder that holds none is moved aside.
std::optional<int64_t> CheckPlayerFolder(const fs::path& folder) {
    // A name that is no number becomes 0 and is treated like the test player's identifier: neither
    // may own a folder here.
    const int64_t playerID = Format::TryParseLong(folder.filename().string()).value_or(0);
    const std::string backup = FileOperations::GetBakFileName(folder).string();
    if (playerID == 0) {
        Log::Error("Invalid player directory name, renaming player directory {} to {}", folder.string(), backup);
    } else if (!PlayerFileAppears(playerID)) {
        Log::Warning("Could not find player file {} in player directory {}, renaming to {}",
                     GetPlayerFileName(playerID), folder.string(), backup);
    } else {
        return playerID;
    }
    RecordFile::SetAside(folder);
    return std::nullopt;
}

void RemoveFromGroups(const Player& player, const User& user) {
    Log::Info("Deleting player {} from user {}", player.playerName(), user.UserName());
    // A copy of the list, so adding the default and the archived group does not alter the user's
    // own.
    auto groups = user.GetAllPlayerGroups();
    groups.push_back(user.LoadDefaultGroup());
    groups.push_back(user.LoadArchivedGroup());
    for (const auto& group : groups) {
        // Only groups that really held the player are written again.
        if (group->RemovePlayer(player.playerID())) group->SaveToFile();
    }
}

}

const Shared<Player>& CurrentPlayer() {
    return currentPlayer;
}

void SetCurrentPlayer(std::shared_ptr<Player> player) {
    if (!player) throw ArgumentException("No player to make current");
    // Choosing the same player again must not restart the session times or the analytics period.
    if (player == currentPlayer) return;
    currentPlayer = std::move(player);
    ErrorLog::currentPlayerID = currentPlayer->playerID();
    MainThread::Post(SetAnalyticsPlayer);
    OnPlayerChanged();
}

void ExitPlayer() {
    if (!currentPlayer) return;
    // The play time is reported and the records are saved while the player is still current.
    ReportAnalyticsGameTime();
    if (PlayerDataSaver::Exists()) PlayerDataSaver::Instance().SaveToDisk();
    // Clears the current player before the event but keeps the object alive, so that it can still
    // be handed to sendLeavingPlayer afterwards.
    const Shared<Player> leavingPlayer = std::exchange(currentPlayer, nullptr);
    OnPlayerChanged();
    if (sendLeavingPlayer) sendLeavingPlayer(leavingPlayer);
}

bool IsPlayerSelected() {
    return currentPlayer && !currentPlayer->IsTestPlayer();
}

bool IsTestPlayerSelected() {
    return currentPlayer && currentPlayer->IsTestPlayer();
}

const Shared<SessionPlayTimes>& CurrentPlayerSessionTimes() {
    return currentPlayerSessionTimes;
}

const Shared<Player>& GetTestPlayer() {
    if (!testPlayer) {
        // Created on first use and held until Reset. It never enters the cache from here, so
        // LoadPlayer does not find it by way of this method.
        testPlayer = std::make_shared<Player>(TEST_PLAYER_ID);
        testPlayer->SetPlayerName("test");
        testPlayer->SetExcludedFromAnalysis(true);
        testPlayer->readOnly = true;
    }
    return testPlayer;
}

void SetTestPlayer() {
    SetCurrentPlayer(GetTestPlayer());
}

Shared<Player> LoadPlayer(int64_t playerID) {
    if (auto cached = FindCached(playerID)) return cached;

    const fs::path file = GetPlayerFile(playerID);
    if (!RecordFile::HasData(file)) {
        if (Platform::Facts().isDebugBuild) Log::Warning("{} not found", file.string());
        return nullptr;
    }
    auto player = std::make_shared<Player>();
    // A failed read returns before the cache is touched, so a half-filled player is never shared.
    if (!RecordFile::Read(file, [&](ByteSpan data) { player->Deserialize(data); })) return nullptr;

    // Between tries, another thread may have loaded the same player.
    if (auto cached = FindCached(playerID)) return cached;
    CachePlayer(player);
    return player;
}

void CachePlayer(const std::shared_ptr<Player>& player) {
    // The key is the identifier that the object carries now, so set that first. An existing entry
    // under it is replaced.
    loadedPlayers[player->playerID()] = player;
}

void ClearLoadedPlayerCache() {
    loadedPlayers.clear();
}

void SavePlayerToDisk(Player& player) {
    if (player.IsTestPlayer()) {
        Log::Warning("Trying to save a  player with ID 0 - changing to a temp ID.");
        // ChangePlayerID sets the new identifier and then calls this method again, which that time
        // goes on to the write below.
        if (player.ChangePlayerID(TEST_PLAYER_ID, GetUniqueTempPlayerID())) return;
        throw IOException("Could not give the player a temp ID");
    }
    FileOperations::WriteBinaryFileAuto(player.Serialize(), GetPlayerFile(player.playerID()),
                                        FileFlags::CompressionAndEncryption);
}

void DeletePlayer(const std::shared_ptr<Player>& player) {
    if (!player) return;
    // The caller's reference may be one that a group is about to let go of.
    const std::shared_ptr<Player> deleted = player;
    const fs::path folder = DataStorage::Instance().GetPlayerDir(deleted->playerID());
    // Without a folder nothing else happens either: groups stay as they are and no event is
    // raised.
    if (!fs::exists(folder)) return;

    // Comes before the folder is removed, so that the saver no longer has this player's data to
    // write back into it.
    if (PlayerDataSaver::Exists()) PlayerDataSaver::Instance().DiscardPlayer(deleted->playerID());
    FileOperations::DelTree(true, {folder});
    RemoveFromGroups(*deleted, *Adults::Instance().CurrentUser());
    loadedPlayers.erase(deleted->playerID());
    // Raised last, when the folder, the group entries and the cache entry are gone. Handlers still
    // get a living object.
    PlayerDeletedEvent.Raise(deleted);
}

std::string GetPlayerFileName(int64_t playerID) {
    return fmt::format("{}.player", playerID);
}

fs::path GetPlayerFile(int64_t playerID) {
    return DataStorage::Instance().GetPlayerFile(playerID, GetPlayerFileName(playerID));
}

std::vector<int64_t> GetAllPlayerIDs(bool onlyLocal) {
    std::error_code missing;
    // Reads the whole directory before any folder is checked, because CheckPlayerFolder may rename
    // entries and that would disturb a running iteration. If the directory cannot be opened, the
    // list is empty.
    std::vector<fs::directory_entry> entries(fs::directory_iterator(DataStorage::Instance().GetPlayersDir(), missing),
                                             {});
    std::ranges::sort(entries);

    std::vector<int64_t> playerIDs;
    for (const fs::directory_entry& entry : entries) {
        // Backups stay out, or they would fail the name check and be set aside again.
        if (!entry.is_directory() || entry.path().string().ends_with(".bak")) continue;
        const auto playerID = CheckPlayerFolder(entry.path());
        // With onlyLocal, folders -5 and 12 give only -5; without it, both.
        if (playerID && (*playerID < 0 || !onlyLocal)) playerIDs.push_back(*playerID);
    }
    return playerIDs;
}

std::vector<int64_t> GetAllLocalPlayerIDs() {
    return GetAllPlayerIDs(true);
}

int64_t GetUniqueTempPlayerID() {
    // At tick 1000 the first call gives -1000. A second call in the same tick gives min(-1000,
    // -1001) = -1001. An identifier whose file exists costs one try.
    for (int tries = 0; tries < MAX_TEMP_ID_TRIES; ++tries) {
        // The clock may not have moved since the last call, whose player may have no file yet.
        lastTempPlayerID = std::min(-DateTime::Now().ticks, lastTempPlayerID - 1);
        if (!fs::exists(GetPlayerFile(lastTempPlayerID))) return lastTempPlayerID;
    }
    throw Exception("Could not get temp ID");
}

void SetAnalyticsPlayer() {
    analyticsStartTime = Time::realTime;
    AnalyticsHelper::CustomEvent("sessionStarted");
    // The key outlives the program run, so the install event is sent once per set of preferences,
    // not once per player.
    if (Preferences::HasKey(FIRST_INSTALL_KEY)) return;
    Preferences::SetInt(FIRST_INSTALL_KEY, 1);
    AnalyticsHelper::CustomEvent("install", {{"local", Format::Bool(Adults::Instance().CurrentUser()->isLocal())}});
}

void ReportAnalyticsGameTime() {
    // Subtracts as double and narrows afterwards, which keeps short periods exact even after a
    // long run time.
    const auto elapsed = static_cast<float>(Time::realTime - analyticsStartTime);
    // Moves on even when nothing is reported: a period of 1.5 seconds is dropped, not added to the
    // next.
    analyticsStartTime = Time::realTime;
    if (elapsed > MIN_REPORTED_PLAY_SECONDS)
        AnalyticsHelper::CustomEvent("playTime", {{"time", Format::Number(elapsed)}});
}

void Reset() {
    currentPlayer = nullptr;
    testPlayer = nullptr;
    currentPlayerSessionTimes = nullptr;
    ClearLoadedPlayerCache();
}

}
