/*
 * Checks how users, their settings, groups and player lists are kept on disk and found again. The
 * tests change something through the current user, often call session.Restart() to force a reload
 * from the files, and then look at both the objects and the files. SignIn sets up a user with a
 * stored automatic login; without it a test works with the local user, whose ID is 0. Several
 * tests put damaged or misplaced files in the way first, and announce the error they expect before
 * causing it.
 */
#include "accounts/ArchivedPlayers.h"
#include "accounts/LatestPlayers.h"
#include "accounts/UserHandler.h"
#include "accounts/UserSettings.h"
#include "core/files/DataStorage.h"
#include "core/files/FileOperations.h"
#include "player/PlayerGroup.h"
#include "support/Files.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

class UsersTest : public PlayerFixture {
protected:
    // Asked for on each call and not kept in a member, so that a test sees the current objects
    // after a restart too.
    static UserHandler& Users() { return UserHandler::Instance(); }
    static User& CurrentUser() { return *Users().CurrentUser(); }
    static fs::path UserFile(std::string_view name) {
        return DataStorage::Instance().GetUserGameFile(CurrentUser().UserID(), name);
    }

    static void SignIn(int64_t userID) {
        Users().AddUser(std::make_shared<User>(userID, "teacher@school.invalid"));
        // The user must be selected before the last line, which stores the login of whoever is
        // current. Without SaveToFile a restart would find a login for an unknown user, which is
        // deleted.
        Users().SelectUser(userID);
        Users().SaveToFile();
        Users().SaveAutoLogin(CurrentUser());
    }
};

TEST_F(UsersTest, TheFirstStartWritesOnlyTheLocalUser) {
    const fs::path file = DataStorage::Instance().GetCommonDir() / "users/users.proto";
    EXPECT_EQ(FileContent(file).at(0), 3);
    const auto save =
        ProtoSerializer::DeserializeProtoObject<ProtoUsersSave>(FileOperations::ReadBinaryFileBytesAuto(file));
    ASSERT_EQ(save.users.size(), 1u);
    EXPECT_EQ(save.users[0].userID, 0);
    EXPECT_EQ(save.users[0].userName, "_local_user_");
}

TEST_F(UsersTest, ASignInLastsUntilLoggingOut) {
    SignIn(5);
    session.Restart();
    EXPECT_EQ(CurrentUser().UserID(), 5);
    // Logging out does not remove the record but stores user 0, the local user, so the next start
    // no longer picks user 5.
    Users().LogOut();
    session.Restart();
    EXPECT_TRUE(CurrentUser().isLocal());
    EXPECT_EQ(Users().autoLoginManager.GetAutoLogin()->userID, 0);
}

TEST_F(UsersTest, AnAutoLoginOfAnUnknownUserOrAnotherEditionIsDeleted) {
    harness.ExpectError("Invalid game ID!");
    // The first record names user 5, who was never added. The second names the local user, who
    // exists, and fails on its game ID instead.
    for (const ProtoUserAutoLogin record : {ProtoUserAutoLogin{1, 5}, ProtoUserAutoLogin{2, 0}}) {
        Users().autoLoginManager.SaveAutoLogin(record);
        session.Restart();
        EXPECT_TRUE(CurrentUser().isLocal());
        EXPECT_FALSE(fs::exists(AutoLoginManager::GetAutoLoginFile(GameID::Pimora)));
    }
}

TEST_F(UsersTest, DeletingAUserGoesOnAfterAStepFails) {
    SignIn(5);
    // The setter writes the settings file, so the user has something in the game directory that
    // has to be deleted.
    UserSettings::Of(CurrentUser()).SetAskForPlayerManagerPassword(true);
    const fs::path defaultGroup = CurrentUser().LoadDefaultGroup()->GetFileName();
    const fs::path archivedGroup = CurrentUser().LoadArchivedGroup()->GetFileName();
    fs::remove(defaultGroup);
    // Turns the group's path into a directory with a file in it, which a plain file removal cannot
    // delete. That makes one step of the deletion fail.
    PutFile(defaultGroup / "in the way", "x");

    harness.ExpectError("5_default.proto");
    // False reports the failed step, yet the remaining steps ran: the archived group, the
    // directory and the user's entry are gone.
    EXPECT_FALSE(Users().DeleteUser(CurrentUser()));
    EXPECT_FALSE(fs::exists(archivedGroup));
    EXPECT_FALSE(fs::exists(DataStorage::Instance().GetUserGameDir(5)));
    session.Restart();
    EXPECT_FALSE(Users().HasActualUsers());
}

TEST_F(UsersTest, AGroupWithoutARightFallsBackOnTheDefaultGroup) {
    SignIn(5);
    const auto group = CurrentUser().CreatePlayerGroup(77, "Class 1");
    group->SaveToFile();
    // The right ties user 5 to group 77. It is saved with the users, so the chosen group is still
    // the current one after the restart.
    CurrentUser().protoData.playerGroupRights = {{5, 77, GroupRightsType::OWNER}};
    CurrentUser().SetCurrentGroup(group);
    Users().SaveToFile();
    session.Restart();
    EXPECT_EQ(CurrentUser().CurrentGroup()->groupName, "Class 1");

    CurrentUser().protoData.playerGroupRights.clear();
    // With the right gone, choosing again ends at the user's own default group, named after the
    // user ID.
    CurrentUser().ResetCurrentPlayerGroup();
    EXPECT_EQ(CurrentUser().CurrentGroup()->groupName, "5_default");
}

TEST_F(UsersTest, AGroupsNameCannotChooseItsFile) {
    SignIn(5);
    // These names imitate a path or the names of built-in groups, 0_default being that of the
    // local user. The file is named after the group's ID all the same.
    for (const char* name : {"../x_default", "0_default", "05_archived", " 5_default"}) {
        EXPECT_EQ(CurrentUser().CreatePlayerGroup(77, name)->GetFileName().filename(), "77.proto") << name;
    }
    // The local user's group still has its own file and its single player, so nothing above has
    // overwritten it.
    EXPECT_EQ(User::LoadLocalUserPlayerGroup()->GetFileName().filename(), "0_default.proto");
    EXPECT_THAT(User::LoadLocalUserPlayerGroup()->playerIDs, ElementsAre(-7));
}

TEST_F(UsersTest, ANewIdentifierReachesTheGroupsFileAndTheCachedGroup) {
    CreateSavedPlayer("Eino", -8);
    PlayerGroup& group = *CurrentUser().CurrentGroup();
    // The change is given a file name, but the group object fetched before it must show the new ID
    // as well; otherwise a later save could bring -7 back.
    PlayerGroup::FixPlayerID(group.GetFileName(), -7, 42);
    EXPECT_THAT(group.playerIDs, ElementsAre(-8, 42));
    EXPECT_THAT(PlayerGroup::GetAllPlayerIDsInGroups(), ElementsAre(-8, 42));

    // The name is found regardless of capitals. The lookup also drops member 42, who has no player
    // file, so the check for both IDs has to come before it.
    EXPECT_EQ(group.GetPlayer("EINO")->playerID(), -8);
    EXPECT_THAT(PlayerGroup::GetAllPlayerIDsInGroups(), ElementsAre(-8)) << "a member without a file is dropped";
}

TEST_F(UsersTest, SettingsAreStoredWithTheirChangeCount) {
    UserSettings& settings = UserSettings::Of(CurrentUser());
    settings.SetAskForPlayerManagerPassword(true);
    // Sets a value that is already there; the bytes below are the result of both calls together.
    settings.SetAskForPlayerManagerPassword(true);
    EXPECT_EQ(ToHex(FileOperations::ReadBinaryFileBytesAuto(UserFile("usersettings.dat"))),
              "01010000000100000001000201");

    // The merges build on each other: the first two must leave the setting on, so that the last
    // one has something to switch off.
    settings.MergeServerSettings(FromHex("01000000000100000001000200"));
    EXPECT_TRUE(settings.askForPlayerManagerPassword()) << "an older copy loses";
    harness.ExpectError("Could not decode user settings");
    settings.MergeServerSettings(FromHex("0109000000ffffff7f01000200"));
    EXPECT_TRUE(settings.askForPlayerManagerPassword()) << "a false count loses";
    settings.MergeServerSettings(FromHex("01010000000100000001000200"));
    EXPECT_FALSE(settings.askForPlayerManagerPassword()) << "a tie goes to the server";
}

TEST_F(UsersTest, TheLatestPlayersAreStoredMostRecentFirst) {
    std::vector<int64_t> latest;
    // The second 42 moves the entry to the front instead of adding another, which leaves 42 and
    // -7.
    for (const int64_t playerID : {42, -7, 42})
        LatestPlayers::SetLatestPlayer(latest, playerID);
    EXPECT_EQ(ToHex(AsBytes(FileContent(UserFile("LatestPlayers")))),
              "000815000000020000000b2a00000000000000f9ffffffffffffff");
    EXPECT_THAT(LatestPlayers::LoadLatestPlayersFile(), ElementsAre(42, -7));

    latest.assign(100, 1);
    LatestPlayers::SetLatestPlayer(latest, 2);
    // Two players took 27 bytes above, 11 and 2 times 8. Here 11 and 100 times 8 make 811, so the
    // 101st entry was cut off.
    EXPECT_EQ(fs::file_size(UserFile("LatestPlayers")), 811u);

    // A file that cannot be read gives an empty list and is deleted, so it does not fail again at
    // the next start.
    PutFile(UserFile("LatestPlayers"), AsText(FromHex("00080900000001000000032a000000")));
    EXPECT_TRUE(LatestPlayers::LoadLatestPlayersFile().empty());
    EXPECT_FALSE(fs::exists(UserFile("LatestPlayers")));
}

TEST_F(UsersTest, TheOldArchiveFileIsTakenInOnce) {
    // Spaces around a number are ignored, a line that is no number is skipped, and the repeated ID
    // counts once.
    PutFile(UserFile("ArchivedPlayers"), " -7 \nnot a number\n-7\n");
    EXPECT_THAT(ArchivedPlayers::archivedPlayerIDs(), ElementsAre(-7));
    session.Restart();
    EXPECT_TRUE(Player::IsPlayerNameOK("Aino"));

    // If the old file were read again after this restart, it would put -7 back into the archive.
    ArchivedPlayers::SetArchived(-7, false);
    ArchivedPlayers::SaveArchivedPlayers();
    session.Restart();
    EXPECT_FALSE(player().IsArchived());
}

}
}
