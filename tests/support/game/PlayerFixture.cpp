/*
 * Creates, saves, forgets and reloads players for tests. CreateSavedPlayer writes the player and
 * its group to disk, ForgetPlayersAndUsers clears the shared instances and caches, and
 * PlayerSession ties both to its own lifetime.
 */
#include "support/game/PlayerFixture.h"

#include "accounts/ArchivedPlayers.h"
#include "accounts/UserHandler.h"
#include "ingame/logging/GameLogger.h"
#include "player/PlayerGroup.h"
#include "player/records/PlayerDataSaver.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

ProtoMiniLogTrial MiniLogTrial(std::string target, std::string answer) {
    ProtoMiniLogTrial trial;
    // Compared before the two strings are moved from; afterwards their contents could not be
    // relied on.
    trial.answerWasCorrect = answer == target;
    trial.target = std::move(target);
    trial.answer = std::move(answer);
    trial.trialSelectableTime = 2;
    return trial;
}

std::shared_ptr<Player> CreateSavedPlayer(const std::string& name, int64_t playerID) {
    auto player = std::make_shared<Player>(playerID);
    player->SetPlayerName(name);
    PlayerHandler::SavePlayerToDisk(*player);
    PlayerHandler::CachePlayer(player);
    player->SaveLocalData();

    PlayerGroup& group = *UserHandler::Instance().CurrentUser()->CurrentGroup();
    group.AddPlayer(player);
    group.SaveToFile();
    return player;
}

void ForgetPlayersAndUsers() {
    GameLogger::DestroyInstance();
    PlayerDataSaver::DestroyInstance();
    PlayerHandler::Reset();
    ArchivedPlayers::ResetArchivedList();
    UserHandler::DestroyInstance();
    PlayerGroup::ClearPlayerGroupCache();
}

PlayerSession::PlayerSession(GameID gameID) {
    GameSettings::LoadSettings(gameID);
    PlayerDataSaver::CreateInstance();
    player = CreateSavedPlayer("Aino", PLAYER_ID);
    PlayerHandler::SetCurrentPlayer(player);
}

PlayerSession::~PlayerSession() {
    ForgetPlayersAndUsers();
}

void PlayerSession::Restart() {
    // Lets go of the session's own reference, so that the old object is not kept in use past the
    // restart.
    player = nullptr;
    ForgetPlayersAndUsers();
    PlayerDataSaver::CreateInstance();
    player = PlayerHandler::LoadPlayer(PLAYER_ID);
    // When no player could be loaded, `player` stays null and no current player is set, so a test
    // may check for that after a restart.
    if (!player) return;
    PlayerHandler::SetCurrentPlayer(player);
    player->LoadLocalData();
}

void PlayerFixture::SaveAndRestart() {
    // Without this step, changes still waiting in the saver would be dropped by the restart.
    PlayerDataSaver::Instance().SaveToDisk();
    session.Restart();
}

}
