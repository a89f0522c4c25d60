// What researchers ask of the game server: which players a study has, and their codes.
#include "core/files/DataStorage.h"
#include "core/run/Game.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "net/GameServer.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/Player.h"
#include "player/User.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

/// A listing under way. Its file holds the cursor on the first line and then one identifier a line.
struct GameServer::ResearchListing {
    void ReadKnownIDsFile() {
        if (!RecordFile::HasData(playerIDDataFile)) return;
        try {
            const std::vector<std::string> lines = Text::SplitLines(FileOperations::ReadTextFile(playerIDDataFile));
            for (size_t i = 1; i < lines.size(); ++i) {
                if (const auto playerID = Format::TryParseLong(lines[i])) knownIDs.insert(*playerID);
            }
            // Set after the IDs are in, so if reading fails the cursor stays empty.
            if (!lines.empty()) cursor = lines.front();
            Log::Info("Read {} known IDs", knownIDs.size());
        } catch (const std::exception& error) {
            Log::Exception(error, playerIDDataFile.string());
        }
    }

    // Rewrites the whole file. The set holds each ID once and in ascending order, so pages that
    // overlap add no repeated lines.
    void WritePlayerKnownIDsFile() const {
        std::string text = cursor + "\n";
        for (const int64_t playerID : knownIDs)
            text += fmt::format("{}\n", playerID);
        if (RecordFile::TrySave("player IDs", [&] { FileOperations::WriteTextFile(playerIDDataFile, text); }))
            Log::Info("playerIDDataFile written to {}", playerIDDataFile.string());
    }

    // Reports all known IDs whatever the status, so those read from the file or from earlier pages
    // reach the callback even after a failure.
    void Finish(Status status, bool ownPlayersOnly) const { Report(callback, status, knownIDs, ownPlayersOnly); }

    // The first three fields are filled by position in getPlayerIDsResearch, so they must stay
    // first and in this order. The user is kept here so that each page is requested for the same
    // one.
    std::shared_ptr<User> user;
    Path playerIDDataFile;
    getPlayerIDsResearchCallback callback;
    std::string cursor;
    std::set<int64_t> knownIDs;
};

void GameServer::GetResearchCodes(const std::vector<int64_t>& playerIDs, GetResearchCodesCallback callback) {
    if (Game::IsDebugBuild) Log::Info("Fetching research codes from server");
    WendraRequestPacket packet = Packet(WendraServerCommands::FETCH_RESEARCH_CODES);
    packet.AddParameters(playerIDs);
    Request(
        CurrentUser(), std::move(packet),
        [=](WendraResponsePacket& reply) { Report(callback, Status::OK, reply.GetRemainingParameters<std::string>()); },
        [=](Status status, WendraResponsePacket* reply) {
            if (reply && reply->HasMoreParameters())
                Log::Error("GetResearchCodes error: {}, {}", status, reply->GetNextParameter<std::string>());
            Report(callback, status, std::vector<std::string>());
        });
}

void GameServer::getPlayerIDsResearch(getPlayerIDsResearchCallback callback, Path playerIDDataFile) {
    if (playerIDDataFile.empty())
        playerIDDataFile = DataStorage::Instance().TemporaryCachePath / fmt::format("playerids_{}.txt", config.gameID);
    const auto listing = std::make_shared<ResearchListing>(CurrentUser(), playerIDDataFile, std::move(callback));
    listing->ReadKnownIDsFile();
    getPlayerIDsResearch2(listing);
}

// Requests one page from the current cursor. Lacking rights is not the end here: the listing falls
// back to the user's own players instead.
void GameServer::getPlayerIDsResearch2(std::shared_ptr<ResearchListing> listing) {
    const auto listener = [=, this](WendraResponsePacket* reply, Status status) {
        if (reply && status == Status::OK) return ResearchPageArrived(listing, *reply);
        if (status == Status::InsufficientRights) {
            Log::Info("Trying to fetch own players..");
            return ProcessUserOwnedPlayerIDs(listing);
        }
        Log::Error("Could not fetch player ids: {}", status);
        listing->Finish(status, false);
    };
    Send(listing->user, Packet(WendraServerCommands::GET_PLAYER_IDS_RESEARCH, {listing->cursor}), listener);
}

void GameServer::ResearchPageArrived(const std::shared_ptr<ResearchListing>& listing, WendraResponsePacket& reply) {
    const std::vector<int64_t> playerIDs = reply.GetNextList<int64_t>();
    listing->cursor = reply.GetNextParameter<std::string>();
    listing->knownIDs.insert(playerIDs.begin(), playerIDs.end());

    // The flag is cleared as it is read, so one cancellation stops one listing. The page that has
    // just arrived is added first, and the file is written with its cursor, so a later call can go
    // on from there.
    const bool canceled = std::exchange(cancelCurrent, false);
    if (canceled) Log::Info("Canceled getPlayerIDsResearch2");
    // An empty page marks the end. Two pages with IDs and then an empty one make three requests,
    // and the file is written once, after the third.
    if (canceled || playerIDs.empty()) {
        listing->WritePlayerKnownIDsFile();
        return listing->Finish(canceled ? Status::Canceled : Status::OK, false);
    }
    Log::Info("Got {} IDs", playerIDs.size());
    QueueNetworkCall([=, this] { getPlayerIDsResearch2(listing); });
}

void GameServer::ProcessUserOwnedPlayerIDs(std::shared_ptr<ResearchListing> listing) {
    const auto tokenAnswered = [=](Status status, auto) {
        if (status == Status::OK)
            Log::Info("Player token fetched.");
        else
            Log::Error("Could not get user token, cannot get the logs: {}", status);
        listing->Finish(status, true);
    };
    // The captured self keeps this object alive until the groups have arrived.
    GetGroupsAndPlayers([=, self = shared_from_this(), this](Status status, uint8_t, const PlayerList& players, auto) {
        if (status != Status::OK) {
            Log::Error("Failed to fetch players: {}", status);
            return listing->Finish(status, true);
        }
        for (const auto& player : players) {
            listing->knownIDs.insert(player->playerID());
            Log::Info(" - got player ID {} / {}", player->playerID(), player->playerName());
        }
        // Written before the token is dealt with, so the IDs are kept even if no token can be
        // fetched.
        listing->WritePlayerKnownIDsFile();
        // A token that already covers players is enough. Otherwise one is fetched first, and the
        // listing then ends with the status of that request, still reporting the IDs found here.
        if (const auto& token = listing->user->playerToken; token && token->HasPlayerIDs())
            return listing->Finish(Status::OK, true);
        Log::Info("Need to fetch player token..");
        self->QueueNetworkCall([=, this] { GetPlayerToken(listing->user, tokenAnswered); });
    });
}

}
