#include "core/files/DataStorage.h"
#include "player/PlayerGroup.h"
#include "player/records/PlayerDataSaver.h"
#include "support/Files.h"
#include "support/servers/ServerFixture.h"
#include "sync/PlayerSync.h"

namespace WendraGame {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class RegistrationTest : public ServerFixture {
protected:
    RegistrationTest() { StartGame(); }

    Status RegisterNew(std::vector<int64_t> groupIDs = {}) {
        player = std::make_shared<Player>(-7);
        player->SetPlayerName("Aino");
        player->readOnly = true;
        return Await([&](auto done) { PlayerSync::RegisterNewPlayer(player, groupIDs, done); });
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
    servers.Answer(Command::REGISTER_PLAYER, Status::OK);
    EXPECT_EQ(RegisterNew(), Status::UnknownFailure);
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), IsEmpty());

    ASSERT_EQ(RegisterNew({groupID, 9999}), Status::OK);
    const int64_t playerID = player->playerID();
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), ElementsAre(playerID));
    EXPECT_THAT(user().LoadPlayerGroup(groupID)->playerIDs, ElementsAre(playerID));
    EXPECT_THAT(user().LoadDefaultGroup()->playerIDs, ElementsAre(playerID));

    EXPECT_EQ(Await([&](auto done) { PlayerSync::RenamePlayer(player, "Ainu", done); }), Status::OK);
    EXPECT_EQ(servers.Data()->players.at(playerID).name, "Ainu");
    EXPECT_EQ(player->playerName(), "Ainu");
}

TEST_F(RegistrationTest, ALocalPlayerMovesToTheAccountWithAllTheirProgress) {
    RegisterNew();
    player->SetImmigrantContentLanguage("lesson 3");
    PlayerDataSaver::Instance().SaveToDisk();
    SignIn();
    ASSERT_EQ(Await([&](auto done) { PlayerSync::RegisterLocalPlayer(player, -7, {}, done); }), Status::OK);

    const int64_t playerID = player->playerID();
    EXPECT_EQ(player->localPlayerID(), -7);
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), ElementsAre(playerID));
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
    PutFile(DataStorage::Instance().GetPlayerGroupFile("0.proto"), "");
    EXPECT_TRUE(player->ChangePlayerID(-7, 42));
    EXPECT_THAT(user().CurrentGroup()->playerIDs, ElementsAre(42));
}

TEST_F(RegistrationTest, APlayerWhoseFolderCannotBeMovedKeepsTheOldIdentifier) {
    harness.ExpectError("Exception when moving player dir");
    harness.AllowError("42");
    RegisterNew();
    fs::create_symlink("missing/target", DataStorage::Instance().GetPlayerDir(42));
    EXPECT_FALSE(player->ChangePlayerID(-7, 42));
    EXPECT_EQ(player->playerID(), -7);
    EXPECT_FALSE(PlayerProgress::LoadFromFile(-7)->isEmpty());
}

}
}
