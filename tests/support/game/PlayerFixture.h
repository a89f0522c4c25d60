#pragma once

#include "core/GameID.h"
#include "data/LearningRecords.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerProgress.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {

/// A trial of a mini-log with its target and the answer given, right when they are the same.
ProtoMiniLogTrial MiniLogTrial(std::string target, std::string answer);

/// Makes a player as the creation form does: on disk, and in the current user's current group.
std::shared_ptr<Player> CreateSavedPlayer(const std::string& name, int64_t playerID);

/// Drops every player, group, user and unsaved change from memory, as the end of a run does.
void ForgetPlayersAndUsers();

/// An edition's settings, an empty data folder, the saver, and a saved local player who is the current one.
/// For a test that cannot derive from PlayerFixture; declare it after the test's Harness.
class PlayerSession {
public:
    static constexpr int64_t PLAYER_ID = -7;

    explicit PlayerSession(GameID gameID = GameID::Pimora);
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;

    /// As the next run would: everything is read from disk again, and what was not saved is lost.
    void Restart();

    Shared<Player> player;
};

/// A test with a running engine and a current player.
class PlayerFixture : public testing::Test {
protected:
    explicit PlayerFixture(GameID gameID = GameID::Pimora) : session(gameID) {}

    Player& player() const { return *session.player; }
    PlayerProgress& progress() const { return *player().progress(); }
    PlayedLevels& playedLevels() const { return *player().playedLevels(); }
    AnalysisData& analysisData() const { return *player().analysisData(); }

    /// Runs the saver, then restarts.
    void SaveAndRestart();

    Harness harness;
    PlayerSession session;
};

}
