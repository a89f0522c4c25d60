/*
 * Runs the game in a test against its own servers. The constructor starts them and loads their
 * deployment settings, StartGame then builds the connections, and the other steps go through
 * Await, which ends in Settle so that no work is left over for the next step.
 */
#include "support/servers/ServerFixture.h"
#include "sync/PlayerSync.h"

#include "core/Deployment.h"
#include "core/files/DataStorage.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ThreadPool.h"
#include "player/records/PlayerDataSaver.h"
#include "startup/TolvaniInitializer.h"
#include "support/TemporaryHome.h"

namespace WendraGame {

// servers has to be declared before userID, whose value comes from an account added to them.
ServerFixture::ServerFixture(StandInServers::Certificate certificate)
    : servers(TemporaryHome::Path() / "servers", certificate), userID(servers.Data()->AddAccount(EMAIL, PASSWORD)) {
    Deployment::Load(servers.DeploymentFile());
    GameConstants::SelectEdition(GameConstants::GAME_ID);
}

ServerFixture::~ServerFixture() {
    // This runs before the members go, harness first and servers last, so stalled requests are let
    // go while both still exist.
    servers.Recover();
}

void ServerFixture::StartGame() {
    harness.AllowError("does not have a SceneName value");
    TolvaniInitializer::Initialize();
}

void ServerFixture::SignIn(const std::string& email, const std::string& password) {
    StartGame();
    // ASSERT_EQ leaves only this function: after a failed login the calling test goes on.
    ASSERT_EQ(Call(auth(), [&](auto done) { auth().LoginWithPassword(email, password, "test", true, done); }),
              Status::OK);
    const auto [status, flags, players] =
        Call<Status, uint8_t, GameServer::PlayerList>(game(), [](auto done) { game().GetGroupsAndPlayers(done); });
    ASSERT_EQ(status, Status::OK);
    ASSERT_EQ(Call(game(), [&](auto done) { game().UpdatePlayerProfiles(players, done); }), Status::OK);
}

std::shared_ptr<Player> ServerFixture::ChoosePlayer(int64_t playerID) {
    const Shared<Player> player = PlayerHandler::LoadPlayer(playerID);
    EXPECT_TRUE(Await<bool>([&](auto done) { PlayerSync::LoadGameStateFromServer(player, nullptr, done); }));
    PlayerHandler::SetCurrentPlayer(player);
    return player;
}

void ServerFixture::SwitchDevice(const std::string& name) {
    StartGame();
    // Work still under way could call back into players that are about to be forgotten, so it has
    // to end first.
    Settle();
    ForgetPlayersAndUsers();
    Platform::SetStorageRoot(TemporaryHome::Path() / name);
    DataStorage::CreateInstance(LaunchConfig::Instance());
    PlayerDataSaver::CreateInstance();
}

void ServerFixture::Settle() {
    // A callback may queue more work a frame later, so one quiet frame proves nothing.
    constexpr int QUIET_FRAMES = 3;
    int quietFrames = 0;
    EXPECT_TRUE(harness.AwaitThreads([&] {
        const bool busy = AuthServer::InstanceProcessing() || GameServer::InstanceProcessing() ||
                          LogServer::InstanceProcessing() || !ThreadPool::IsIdle();
        // Busy, quiet, quiet, busy, quiet, quiet, quiet counts 0, 1, 2, 0, 1, 2, 3 and ends at the
        // seventh look.
        quietFrames = busy ? 0 : quietFrames + 1;
        return quietFrames >= QUIET_FRAMES;
    }));
}

}
