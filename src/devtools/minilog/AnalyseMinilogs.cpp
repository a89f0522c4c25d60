/*
 * Two jobs run here as queues that OnUpdate works off a step at a time. Analyse asks the server
 * for player IDs; these pass through UpdateProfiles in batches, and players whose game state is
 * out of date go on to UpdateGameState. RunLogs lists the players stored on the device;
 * AnalyseNext takes one at a time, gathers their values in the shared `stats`, and has them
 * written as histograms when the list is empty. Both jobs stand still while the server is
 * processing or absent.
 */
#include "devtools/minilog/AnalyseMinilogs.h"
#include "sync/PlayerSync.h"

#include "core/files/DataStorage.h"
#include "core/files/FileOperations.h"
#include "engine/Engine.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "net/GameServer.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/PlayerStatsProvider.h"
#include "shell/settings/GameSettings.h"

#include <array>
#include <cmath>

namespace WendraGame {

WENDRA_COMPONENT(AnalyseMinilogs);

namespace {

// One bin for each hundredth from 0 to 100. The value 1 falls in bin 100, which is why there are
// 101 and not 100.
constexpr int BINS = 101;

// A missing server counts as busy, so OnUpdate then does nothing, not even the analysis of stored
// players.
bool ServerBusy() {
    return !GameServer::hasInstance() || GameServer::InstanceProcessing();
}

}

void AnalyseMinilogs::Describe(Description<AnalyseMinilogs>& d) {
    d.Field("label", &AnalyseMinilogs::label);
    d.Field("label2", &AnalyseMinilogs::label2);
    d.Operation("Analyse", &AnalyseMinilogs::Analyse);
    d.Operation("RunLogs", &AnalyseMinilogs::RunLogs);
}

void AnalyseMinilogs::Analyse() {
    Engine::runInBackground = true;
    if (!GameServer::hasInstance()) {
        Log::Info("Error loading playerids");
        return;
    }
    const auto received = Bind(this, [this](WendraStatusCode status, std::set<int64_t> ids, bool) {
        if (status != WendraStatusCode::OK) {
            Log::Info("Error loading playerids");
            return;
        }
        Log::Info("Got ids: {}", ids.size());
        // The IDs are added behind those still waiting, so a second request does not discard the
        // rest of the first.
        PlayerIDsToUpdate.insert(PlayerIDsToUpdate.end(), ids.begin(), ids.end());
    });
    GameServer::Instance().QueueNetworkCall([received] { GameServer::Instance().getPlayerIDsResearch(received); });
}

void AnalyseMinilogs::RunLogs() {
    Engine::runInBackground = true;
    // The threshold belongs to the whole log, not to this component, and nothing in this class
    // sets it back.
    Log::SetPrintThreshold(LogType::Error);
    // Giving the optional a value is what starts the analysis, since OnUpdate calls AnalyseNext
    // only when it holds one.
    playerIDsToAnalyse = PlayerHandler::GetAllPlayerIDs(false);
    // The statistics are static and outlive the component, so values from an earlier run must be
    // cleared.
    stats = {};
}

void AnalyseMinilogs::OnUpdate() {
    if (ServerBusy()) return;
    // Profiles come before game states: no game state is loaded until the last ID has left the
    // queue. The analysis has its own queue and can take a step in the same frame.
    if (!PlayerIDsToUpdate.empty())
        UpdateProfiles();
    else if (!playersToUpdate.empty())
        UpdateGameState();
    if (playerIDsToAnalyse) AnalyseNext();
}

// Takes IDs until a batch is full or the queue is empty. Players with a fresh profile need no
// request and are sorted on the spot, so one call may go through many more than PROFILE_BATCH of
// them.
void AnalyseMinilogs::UpdateProfiles() {
    const DateTime limit = DateTime::UtcNow().AddDays(-PROFILE_FRESH_DAYS);
    std::vector<std::shared_ptr<Player>> batch;
    while (!PlayerIDsToUpdate.empty()) {
        const int64_t id = PlayerIDsToUpdate.front();
        PlayerIDsToUpdate.pop_front();
        std::shared_ptr<Player> player = PlayerHandler::LoadPlayer(id);
        if (!player) {
            // An ID not yet known on this device gets a new player, saved to disk before its
            // profile is asked for.
            player = std::make_shared<Player>(id);
            PlayerHandler::SavePlayerToDisk(*player);
            batch.push_back(player);
        } else if (player->ProfileLoadedFromServerTimeStamp() > limit) {
            // Equal time stamps mean that the loaded game state is the newest one the server is
            // known to have, so the player is finished. Otherwise a known stamp at or before the
            // epoch means there is nothing to load, and a later one sends the player on to
            // UpdateGameState.
            if (player->CurrentKnownServerDataTimeStamp() == player->LoadedServerDataTimeStamp())
                players.push_back(player);
            else if (player->CurrentKnownServerDataTimeStamp() <= DateTime::UNIX_EPOCH)
                Log::Info("No data on server for player");
            else
                playersToUpdate.push_back(player);
            continue;
        } else {
            batch.push_back(player);
        }
        if (batch.size() == PROFILE_BATCH) {
            Show(label, fmt::format("profiles left: {}", PlayerIDsToUpdate.size()));
            UpdatePlayerData(batch);
            return;
        }
    }
    UpdatePlayerData(batch);
}

void AnalyseMinilogs::UpdatePlayerData(std::vector<std::shared_ptr<Player>>& batch) {
    // Answered players with data on the server go on to the game state queue; empty entries and
    // players without such data are dropped.
    const auto answered = Bind(this, [this](WendraStatusCode, GameServer::PlayerList updated) {
        for (const std::shared_ptr<Player>& player : updated)
            if (player && player->CurrentKnownServerDataTimeStamp() > DateTime::UNIX_EPOCH)
                playersToUpdate.push_back(player);
    });
    // The call holds its own copy of the batch, because the caller's vector is cleared right after
    // queueing.
    GameServer::Instance().QueueNetworkCall(
        [sent = batch, answered] { GameServer::Instance().UpdatePlayerProfiles(sent, answered); });
    batch.clear();
}

void AnalyseMinilogs::UpdateGameState() {
    Show(label, fmt::format("players left: {}", playersToUpdate.size()));
    const std::shared_ptr<Player> player = playersToUpdate.front();
    playersToUpdate.pop_front();
    Log::Info("Updating player data {}", player->playerID());
    const int64_t id = player->playerID();
    PlayerSync::LoadGameStateFromServer(player, [id](bool) { Log::Info("Loaded player data from server{}", id); }, {});
    // The player is listed as soon as the load has been asked for, without waiting for its answer.
    players.push_back(player);
}

void AnalyseMinilogs::AnalyseNext() {
    if (!playerIDsToAnalyse->empty()) {
        Show(label2, fmt::format("players left: {}", playerIDsToAnalyse->size()));
        const int64_t id = playerIDsToAnalyse->back();
        playerIDsToAnalyse->pop_back();
        const std::shared_ptr<Player> player = PlayerHandler::LoadPlayer(id);
        // A player that cannot be loaded, or is left out below, uses up this step; the next one
        // follows on a later update.
        if (!player) return;
        player->LoadLocalProgressOverview(true);
        const std::shared_ptr<IPlayerStatsProvider> provider = GameSettings::PlayerStatsProvider();
        if (!provider || player->progressOverview()->totalLevelTime() <= LEAST_LEVEL_TIME) return;
        // The callback holds the player but not this component. GatherStatistics and `stats` are
        // static, so an answer can still be recorded after the component is gone.
        provider->UpdatePlayerStatsIfRequired(
            player,
            [player](bool analysed) {
                if (!analysed) return;
                GatherStatistics(*player);
                Log::Info("Analysed {}", player->playerID());
            },
            true);
        return;
    }
    Show(label2, "writing");
    WriteHistograms(stats, HistogramFolder());
}

void AnalyseMinilogs::GatherStatistics(Player& player) {
    const ProgressOverview& overview = *player.progressOverview();
    // Values are kept by player ID, so analysing a player again replaces the value instead of
    // counting the player twice.
    stats["totalCorrectPercentage"][player.playerID()] = overview.totalCorrectPercentage();
    const std::shared_ptr<IPlayerStatsProvider> provider = GameSettings::PlayerStatsProvider();
    if (provider && provider->SupportsPlayerMainProgress())
        stats["mainProgress"][player.playerID()] = provider->GetPlayerMainProgress(player);
}

std::filesystem::path AnalyseMinilogs::HistogramFolder() {
    return DataStorage::Instance().GetCommonDir();
}

void AnalyseMinilogs::WriteHistograms(const Statistics& statistics, const std::filesystem::path& folder) {
    for (const auto& [name, values] : statistics) {
        // The name becomes a file name in the folder, and must stay one.
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name.starts_with('.')) {
            Log::Warning("A statistic named '{}' cannot be written as a file", name);
            continue;
        }
        std::array<int, BINS> counts{};
        Log::Info("{}", name);
        for (const auto& [player, value] : values) {
            // Written as a negated range test so that NaN is caught too: each comparison with NaN
            // is false, which makes the whole condition true. Without it, NaN or a value above 1
            // would index outside the array.
            if (!(value >= 0 && value <= 1)) {
                Log::Warning("{} of player {} is {}, outside 0 to 1, and is left out", name, player, value);
                continue;
            }
            // Rounds down to the hundredth: 0.257 counts in bin 25 and 0.999 in bin 99, while only
            // 1 itself reaches bin 100.
            ++counts[static_cast<size_t>(std::floor(value * 100))];
        }
        std::string text;
        for (int i = 0; i < BINS; ++i)
            text += fmt::format("{},{}\n", i, counts[static_cast<size_t>(i)]);
        FileOperations::WriteTextFile(folder / (name + ".txt"), text);
    }
}

void AnalyseMinilogs::Show(const Ref<Label>& shown, const std::string& text) {
    if (shown) shown->text = text;
}

}
