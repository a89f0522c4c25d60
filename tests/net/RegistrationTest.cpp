#include "core/files/DataStorage.h"
#include "player/PlayerGroup.h"
#include "player/records/PlayerDataSaver.h"
#include "support/Files.h"
#include "support/servers/ServerFixture.h"
#include "sync/PlayerSync.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class RegistrationTest : public ServerFixture {
protected:
    RegistrationTest() { StartGame(); }

    // The player starts read-only under the local identifier -7, so a test can see that
    // registration lifts the flag.
    Status RegisterNew(std::vector<int64_t> groupIDs = {}) {
        player = std::make_shared<Player>(-7);
        player->SetPlayerName("Aino");
        player->readOnly = true;
        return Await([&](auto done) { PlayerSync::RegisterNewPlayer(player, groupIDs, done); });
    }

    /// Starts the registration and runs until its callback: what it gave, and the identifiers.
    std::tuple<Status, int64_t, int64_t> RegisterNewWithoutSettling() {
        player = std::make_shared<Player>(-7);
        player->SetPlayerName("Aino");
        player->readOnly = true;
        std::optional<std::tuple<Status, int64_t, int64_t>> answer;
        // The answer is empty until the callback runs. If that does not happen in time, value_or
        // below gives UnknownFailure, so the caller's comparison fails instead of reading an empty
        // value.
        PlayerSync::RegisterNewPlayer(player, {}, [&](Status status, auto, int64_t oldID, int64_t newID) {
            answer.emplace(status, oldID, newID);
        });
        EXPECT_TRUE(harness.AwaitThreads([&] { return answer.has_value(); }));
        return answer.value_or(std::tuple{Status::UnknownFailure, 0, 0});
    }

    // For a registration that got no identifier from the server: the player must already be usable
    // and on disk, although a request may still be under way.
    void ExpectLocalAndSaved() {
        EXPECT_EQ(player->playerID(), -7);
        EXPECT_FALSE(player->readOnly);
        EXPECT_THAT(user().CurrentGroup()->playerIDs, Contains(-7));
        EXPECT_FALSE(PlayerProgress::LoadFromFile(-7)->isEmpty());
        harness.Step(1); // the dialog closes at the start of a frame
        EXPECT_FALSE(ProgressDialogUI::progressDialogVisible());
    }

    std::shared_ptr<Player> player;
};

TEST_F(RegistrationTest, WithoutAnAccountANewPlayerIsLocal) {
    EXPECT_EQ(RegisterNew(), Status::OK);
    EXPECT_THAT(user().CurrentGroup()->playerIDs, ElementsAre(-7));
    EXPECT_FALSE(PlayerProgress::LoadFromFile(-7)->isEmpty());
    EXPECT_EQ(servers.Count(Command::REGISTER_PLAYER), 0);
}

TEST_F(RegistrationTest, ANewPlayerTakesTheServersIdentifierAndJoinsTheGroups) {
    const int64_t groupID = servers.Data()->AddGroup(userID, "1A");
    SignIn();
    // An OK without an identifier is of no use: the registration fails and no player is kept. The
    // prepared answer serves once, so the next request is answered from the server's own data.
    servers.Answer(Command::REGISTER_PLAYER, Status::OK);
    EXPECT_EQ(RegisterNew(), Status::UnknownFailure);
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), IsEmpty());

    // 9999 is no group on the server; it is passed over, and the player still joins the real group
    // and the default one.
    ASSERT_EQ(RegisterNew({groupID, 9999}), Status::OK);
    const int64_t playerID = player->playerID();
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), ElementsAre(playerID));
    EXPECT_THAT(user().LoadPlayerGroup(groupID)->playerIDs, ElementsAre(playerID));
    EXPECT_THAT(user().LoadDefaultGroup()->playerIDs, ElementsAre(playerID));

    EXPECT_EQ(Await([&](auto done) { PlayerSync::RenamePlayer(player, "Ainu", done); }), Status::OK);
    EXPECT_EQ(servers.Data()->players.at(playerID).name, "Ainu");
    EXPECT_EQ(player->playerName(), "Ainu");
}

TEST_F(RegistrationTest, ANewPlayerWhomTheServerIsSlowToRegisterPlaysOnThisDeviceAndTakesTheLateAnswer) {
    SignIn();
    servers.Fail(Command::REGISTER_PLAYER, Fault::Stall);
    EXPECT_EQ(RegisterNewWithoutSettling(), std::tuple(Status::OK, -7, -7));
    ExpectLocalAndSaved();
    // While the first request waits for its answer, the player is not sent a second time.
    std::optional<Status> again;
    PlayerSync::RegisterLocalPlayer(player, -7, {}, [&](Status status, auto&&...) { again = status; });
    ASSERT_TRUE(harness.AwaitThreads([&] { return again.has_value(); }));
    EXPECT_EQ(again, Status::NoConnection);

    servers.Recover();
    Settle();
    // The count of 1 shows that the identifier came from the late answer to the first request, not
    // from a new one.
    EXPECT_EQ(servers.Count(Command::REGISTER_PLAYER), 1);
    ASSERT_TRUE(player->IsRegistered());
    EXPECT_EQ(servers.Data()->players.at(player->playerID()).name, "Aino");
    EXPECT_THAT(user().LoadDefaultGroup()->playerIDs, Contains(player->playerID()));
    EXPECT_FALSE(PlayerProgress::LoadFromFile(player->playerID())->isEmpty());
}

TEST_F(RegistrationTest, ANewPlayerWhoseRegistrationWaitedTooLongIsNeverSentAndJoinsTheAccountLater) {
    SignIn();
    // The connection's one worker is held by another call, and the registration waits behind it.
    servers.Fail(Command::GET_PLAYERGROUPS_AND_PLAYERS, Fault::Stall);
    game().QueueNetworkCall([] { game().GetGroupsAndPlayers({}); });
    EXPECT_EQ(RegisterNewWithoutSettling(), std::tuple(Status::OK, -7, -7));
    ExpectLocalAndSaved();

    // Once the worker is free, the queued registration is dropped rather than sent, so the count
    // stays 0 and the player keeps -7 until registered anew.
    servers.Recover();
    Settle();
    EXPECT_EQ(servers.Count(Command::REGISTER_PLAYER), 0);
    EXPECT_EQ(player->playerID(), -7);
    ASSERT_EQ(Await([&](auto done) { PlayerSync::RegisterLocalPlayer(player, -7, {}, done); }), Status::OK);
    EXPECT_TRUE(player->IsRegistered());
}

TEST_F(RegistrationTest, ANewPlayerWhoseServerCannotBeReachedIsKeptOnThisDevice) {
    SignIn();
    harness.AllowError("Error reading");
    servers.Fail(Command::REGISTER_PLAYER, Fault::CloseEarly, StandInServers::ALWAYS);
    EXPECT_EQ(RegisterNewWithoutSettling(), std::tuple(Status::OK, -7, -7));
    ExpectLocalAndSaved();
}

TEST_F(RegistrationTest, ALocalPlayerMovesToTheAccountWithAllTheirProgress) {
    RegisterNew();
    // The setting is saved under -7 before the sign-in, so the move has a file to carry over, and
    // its value shows afterwards that nothing was reset.
    player->SetImmigrantContentLanguage("lesson 3");
    PlayerDataSaver::Instance().SaveToDisk();
    SignIn();
    ASSERT_EQ(Await([&](auto done) { PlayerSync::RegisterLocalPlayer(player, -7, {}, done); }), Status::OK);

    const int64_t playerID = player->playerID();
    EXPECT_EQ(player->localPlayerID(), -7);
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), ElementsAre(playerID));
    // The folder takes the new identifier, and so must the file inside it that is named after the
    // old one.
    EXPECT_FALSE(fs::exists(DataStorage::Instance().GetPlayerFile(playerID, "-7.player")));
    EXPECT_THAT(User::LoadLocalUserPlayerGroup()->playerIDs, IsEmpty());
    const auto stored = PlayerProgress::LoadFromFile(playerID);
    EXPECT_EQ(stored->PlayerID(), playerID);
    EXPECT_EQ(stored->GetSetting(ProgressID::KelvastContentLanguage, ""), "lesson 3");
    EXPECT_TRUE(player->HasUnsynchedGameData());
}

TEST_F(RegistrationTest, ABadGroupFileDoesNotStopAChangeOfIdentifier) {
    harness.ExpectError("Invalid player group file");
    RegisterNew();
    // An empty file cannot be read as a group. It is reported, and -7 is still replaced by 42 in
    // the current group.
    PutFile(DataStorage::Instance().GetPlayerGroupFile("0.proto"), "");
    EXPECT_TRUE(player->ChangePlayerID(-7, 42));
    EXPECT_THAT(user().CurrentGroup()->playerIDs, ElementsAre(42));
}

TEST_F(RegistrationTest, APlayerWhoseFolderCannotBeMovedKeepsTheOldIdentifier) {
    harness.ExpectError("Exception when moving player dir");
    harness.AllowError("42");
    RegisterNew();
    // The link leads nowhere, so fs::exists would report nothing at 42, yet the name is taken and
    // the folder cannot be moved there. The player must then keep both the identifier and the file
    // of -7.
    fs::create_symlink("missing/target", DataStorage::Instance().GetPlayerDir(42));
    EXPECT_FALSE(player->ChangePlayerID(-7, 42));
    EXPECT_EQ(player->playerID(), -7);
    EXPECT_FALSE(PlayerProgress::LoadFromFile(-7)->isEmpty());
}

}
}
