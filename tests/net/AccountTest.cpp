#include "accounts/UserSettings.h"
#include "player/PassCodeRecord.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "support/Files.h"
#include "support/servers/ServerFixture.h"

namespace WendraGame {
namespace {

using namespace testing;

class AccountTest : public ServerFixture {
protected:
    AccountTest() { StartGame(); }

    // Looks the user up at each call instead of keeping it, because signing in, logging out and
    // switching device change who the current user is.
    static std::shared_ptr<User> adult() { return UserHandler::Instance().CurrentUser(); }

    auto Register(const std::string& email, const std::string& password) {
        return Call<AuthServer::RegisterUserResult>(auth(),
                                                    [&](auto done) { auth().RegisterUser(email, password, done); });
    }
    // The number beside the status is 0 for a success and for a wrong password; with PasswordAbuse
    // it is the value the server sent, 90 in the login test.
    auto Login(const std::string& password) {
        return Call<Status, int64_t>(
            auth(), [&](auto done) { auth().LoginWithPassword(EMAIL, password, "tablet", true, done); });
    }
    auto Verify(const std::string& password) {
        return Call<AuthServer::VerifyPasswordResult>(
            auth(), [&](auto done) { auth().VerifyPassword(adult(), password, done); });
    }
    // Signing in is left to the caller, since some tests need this call to run with a broken or
    // ended login.
    Status FetchGroups() {
        return Call(game(), [](auto done) { game().GetGroupsAndPlayers(done); });
    }
};

TEST_F(AccountTest, RegistrationSaysWhatWentWrong) {
    using enum AuthServer::RegisterUserResult;
    EXPECT_EQ(Register(EMAIL, PASSWORD), userexists);
    EXPECT_EQ(Register("new@example.org", "abc"), passwordbad);
    EXPECT_EQ(Register("new", PASSWORD), usernamebad);
    servers.Answer(Command::REGISTER_USER, Status::BruteForceIP);
    EXPECT_EQ(Register("new@example.org", PASSWORD), bruteforced);
    // The 1 limits the fault to one request. The same registration is repeated right after it and
    // gets through.
    servers.Fail(Command::REGISTER_USER, Fault::HttpError, 1);
    EXPECT_EQ(Register("new@example.org", PASSWORD), connectiondown);
    // Five refusals have gone by, and none may have replaced the local user. The success that
    // follows does replace it, without a separate login.
    EXPECT_TRUE(user().isLocal());
    EXPECT_EQ(Register("new@example.org", PASSWORD), succeeded);
    EXPECT_EQ(user().UserName(), "new@example.org");
}

TEST_F(AccountTest, ASuccessThatNamesNoUserLeavesTheLocalOneAlone) {
    // Both replies consist of a status alone. A client that trusted OK without checking for user
    // data would switch to a user with no identity.
    servers.Answer(Command::REGISTER_USER, Status::OK);
    servers.Answer(Command::LOGIN_USER, Status::OK);
    EXPECT_EQ(Register("new@example.org", PASSWORD), AuthServer::RegisterUserResult::otherfailure);
    EXPECT_EQ(std::get<0>(Login(PASSWORD)), Status::UnknownFailure);
    EXPECT_EQ(user().UserName(), UserHandler::LOCAL_USERNAME);
    EXPECT_FALSE(UserHandler::Instance().HasActualUsers());
}

TEST_F(AccountTest, ALoginOutlivesTheRunUntilTheAdultLogsOut) {
    // Compared as a whole tuple, so a stray number beside the status would fail the test too.
    EXPECT_EQ(Login("wrong"), std::tuple(Status::InvalidLogin, 0));
    servers.Answer(Command::LOGIN_USER, {Status::PasswordAbuse, {int64_t{90}}});
    EXPECT_EQ(Login(PASSWORD), std::tuple(Status::PasswordAbuse, 90));
    EXPECT_EQ(Login(PASSWORD), std::tuple(Status::OK, 0));

    // Builds the handler anew, as a fresh start of the game would. The user ID checked next has to
    // come from what the login stored, not from memory.
    UserHandler::CreateInstance();
    ASSERT_EQ(user().UserID(), userID);
    EXPECT_EQ(Verify(PASSWORD), AuthServer::VerifyPasswordResult::passwordok);
    // The count runs from the start of the test: three login attempts, the restart and the
    // password check together cost one token request.
    EXPECT_EQ(servers.Count(Command::GET_AUTH_TOKEN), 1);

    UserHandler::Instance().LogOut();
    // LogOut offers no callback to wait on, so Settle lets the work it started finish before the
    // tokens are examined.
    Settle();
    // The refresh token has to go on both sides: the server must forget it, and the device must
    // not keep a copy in the stored user.
    EXPECT_TRUE(servers.Data()->refreshTokens.empty());
    EXPECT_FALSE(UserHandler::Instance().GetUser(userID)->protoData.refreshToken);
    // Counts cannot be negative, so a sum of 0 means that neither the password nor a token was
    // logged.
    EXPECT_EQ(harness.CountLogged(PASSWORD) + harness.CountLogged("token-"), 0);
}

TEST_F(AccountTest, ThePasswordCanBeChangedAndTheAccountDeleted) {
    SignIn();
    // Varies the current password and keeps the new one fixed. After one success PASSWORD is
    // therefore out of date, and later steps must use "new-secret".
    const auto change = [&](const char* current) {
        return Call<AuthServer::ChangePasswordResult>(
            auth(), [&](auto done) { auth().ChangePassword(adult(), current, "new-secret", false, done); });
    };
    // A refused change must leave the old password valid, which the next line relies on when it
    // passes PASSWORD.
    EXPECT_EQ(change("wrong"), AuthServer::ChangePasswordResult::oldPasswordFailure);
    EXPECT_EQ(change(PASSWORD), AuthServer::ChangePasswordResult::succeeded);
    EXPECT_EQ(Verify(PASSWORD), AuthServer::VerifyPasswordResult::passwordwrong);
    EXPECT_EQ(Call<AuthServer::RequestPasswordResult>(auth(),
                                                      [](auto done) { auth().RequestNewPasswordToEmail(EMAIL, done); }),
              AuthServer::RequestPasswordResult::succeeded);
    // Deleting asks for the password in force, so this also proves that the change reached the
    // server.
    EXPECT_EQ(Call<AuthServer::DeleteUserAccountResult>(
                  auth(), [](auto done) { auth().DeleteUserAccount(adult(), "new-secret", done); }),
              AuthServer::DeleteUserAccountResult::succeeded);
    EXPECT_TRUE(servers.Data()->accounts.empty());
}

TEST_F(AccountTest, RenewalsAreBounded) {
    SignIn();
    // Queues more refusals than the call uses. It renews its token once, is refused again and
    // hands that status to its caller, so the count of token requests stays at 1.
    servers.Answer(Command::GET_PLAYERGROUPS_AND_PLAYERS, Status::InvalidAuthToken, 5);
    EXPECT_EQ(FetchGroups(), Status::InvalidAuthToken);
    EXPECT_EQ(servers.Count(Command::GET_AUTH_TOKEN), 1);

    // Must be announced before the call that logs it, because the harness fails a test on an
    // unexpected error.
    harness.ExpectError("Too many auth retries!");
    user().AuthToken = "x";
    // Each renewal now succeeds with a token the server does not accept, which would go on forever
    // without a limit. The earlier renewal plus ten more gives the 11 counted below, and the
    // caller gets NoConnection.
    servers.Answer(Command::GET_AUTH_TOKEN, {Status::OK, {std::string("y")}}, StandInServers::ALWAYS);
    EXPECT_EQ(FetchGroups(), Status::NoConnection);
    EXPECT_EQ(servers.Count(Command::GET_AUTH_TOKEN), 11);
}

TEST_F(AccountTest, ACallThatOutlivesTheLoginEndsWithoutAConnection) {
    harness.ExpectError("Trying to use servers with local user");
    SignIn();
    // Ends the login underneath the game connection, so the next call finds the local user and
    // must finish with a status instead of leaving its caller waiting.
    UserHandler::Instance().RemoveAutoLogin(false);
    EXPECT_EQ(FetchGroups(), Status::NoConnection);
}

TEST_F(AccountTest, GroupsFollowTheServerAndKeepTheirLocalPlayers) {
    // Added before SignIn, so that signing in brings the player to the device and LoadPlayer finds
    // it without another fetch.
    const int64_t aino = servers.Data()->AddPlayer(userID, "Aino");
    SignIn();
    EXPECT_EQ(PlayerHandler::LoadPlayer(aino)->playerName(), "Aino");
    // This player exists on the device alone. Its negative ID lets the test tell it from the ones
    // the server hands out.
    CreateSavedPlayer("Eero", -7);

    const auto [added, name, groupID] =
        Call<Status, std::string, int64_t>(game(), [](auto done) { game().AddPlayerGroup("1A", done); });
    const std::shared_ptr<PlayerGroup> group = user().LoadPlayerGroup(groupID);
    ASSERT_TRUE(group);
    group->playerIDs = {aino};
    EXPECT_EQ(Call(game(), [&](auto done) { game().UpdatePlayerGroup(group, done); }), Status::OK);
    EXPECT_EQ(Call(game(), [&](auto done) { game().RenamePlayerGroup(group, "1B", done); }), Status::OK);

    // Empties the local copy, so the ID found afterwards must have come from the server. Asking
    // for "1B" also shows that the renaming arrived there.
    group->SetPlayers({});
    EXPECT_EQ(Call(game(), [](auto done) { game().GetPlayersOfGroup("1B", true, done); }), Status::OK);
    EXPECT_THAT(group->playerIDs, ElementsAre(aino));
    EXPECT_EQ(FetchGroups(), Status::OK);
    // Merging is the point here: the fetch adds the server's player but must not drop -7, which
    // the server knows nothing about.
    EXPECT_THAT(user().CurrentGroup()->playerIDs, UnorderedElementsAre(aino, -7));

    EXPECT_EQ(Call(game(), [&](auto done) { game().RemovePlayerGroup(group, done); }), Status::OK);
    EXPECT_FALSE(user().LoadPlayerGroup(groupID));
}

TEST_F(AccountTest, ACountBeyondTheReplyChangesNothing) {
    harness.ExpectError("ends early");
    SignIn();
    // The reply announces INT32_MAX IDs but holds one, 77. Reading must stop at the end of the
    // data, and 77 must not be kept although it was readable.
    servers.Answer(Command::GET_PLAYERGROUPS_AND_PLAYERS,
                   {Status::OK, {uint8_t{0}, 1, int64_t{9}, std::string("1A"), 1, false, INT32_MAX, int64_t{77}}});
    EXPECT_EQ(FetchGroups(), Status::NoConnection);
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), IsEmpty());
    EXPECT_THAT(user().protoData.playerGroupRights, SizeIs(2));
}

TEST_F(AccountTest, SharesReachAnotherAdult) {
    const int64_t aino = servers.Data()->AddPlayer(userID, "Aino");
    const int64_t groupID = servers.Data()->AddGroup(userID, "1A");
    servers.Data()->AddAccount("parent@example.org", PASSWORD);
    SignIn();
    EXPECT_EQ(Call(game(), [&](auto done) { game().SharePlayers(adult(), "Ope", {aino}, "parent@example.org", done); }),
              Status::OK);
    EXPECT_EQ(Call(game(),
                   [&](auto done) {
                       game().SharePlayerGroup(adult(), "Ope", {groupID}, {GroupRightsType::PLAY}, "parent@example.org",
                                               done);
                   }),
              Status::OK);

    // The rest runs as the receiving adult on another device, so what is seen there can't be left
    // over from the sender.
    SwitchDevice("home");
    SignIn("parent@example.org");
    const auto [status, shares] =
        Call<Status, std::vector<PendingShare>>(game(), [](auto done) { game().ListPendingShares(adult(), "", done); });
    // An assertion, since the loop below would pass without confirming anything if the list were
    // empty. Players and groups arrive as separate shares, each with its own code.
    ASSERT_THAT(shares, UnorderedElementsAre(Field(&PendingShare::playerNames, ElementsAre("Aino")),
                                             Field(&PendingShare::groupNames, ElementsAre("1A"))));
    for (const PendingShare& share : shares)
        EXPECT_EQ(Call(game(), [&](auto done) { game().ConfirmShare(adult(), share.authCode, true, done); }),
                  Status::OK);
    FetchGroups();
    EXPECT_THAT(user().CurrentGroup()->playerIDs, ElementsAre(aino));
    EXPECT_TRUE(user().LoadPlayerGroup(groupID)->isShared);
}

TEST_F(AccountTest, SettingsTravelBetweenDevicesAfterAFailedFetch) {
    SignIn();
    UserSettings::Of(user()).SetAskForPlayerManagerPassword(true);
    UserSettings::Of(user()).LoadFromServer();
    SwitchDevice("home");
    SignIn();
    // Queued after SignIn so that it meets a settings fetch. LoadFromServer reports no result,
    // hence the polling, which leaves time for the setting to arrive after the refusal.
    servers.Answer(Command::GET_GAME_SETTINGS, Status::InternalServerError);
    UserSettings::Of(user()).LoadFromServer();
    EXPECT_TRUE(harness.AwaitThreads([] { return UserSettings::Of(user()).askForPlayerManagerPassword(); }));
}

TEST_F(AccountTest, AStudyIsListedPageByPageAndResumed) {
    const int64_t first = servers.Data()->AddPlayer(userID, "Aino");
    servers.Data()->AddPlayer(userID, "Eero");
    servers.Data()->AddPlayer(userID, "Onni");
    // Three players at two a page can't fit in one reply, so a study listing has to ask more than
    // once.
    servers.Data()->pageSize = 2;
    SignIn();
    // The file holds the progress of a listing, so each name stands for a listing of its own.
    const auto list = [&](const char* file) {
        return Call<Status, std::set<int64_t>, bool>(
            game(), [&](auto done) { game().getPlayerIDsResearch(done, TemporaryHome::Path() / file); });
    };
    const std::set everyone{first, first + 1, first + 2};
    EXPECT_EQ(list("own.txt"), std::tuple(Status::OK, everyone, true));

    servers.Data()->accounts[userID].isResearcher = true;
    EXPECT_EQ(list("study.txt"), std::tuple(Status::OK, everyone, false));
    EXPECT_EQ(servers.Count(Command::GET_PLAYER_IDS_RESEARCH), 4);
    // The same file again: one more request, 5 against 4, completes the list, so the IDs already
    // stored are not fetched a second time.
    EXPECT_EQ(list("study.txt"), std::tuple(Status::OK, everyone, false));
    EXPECT_EQ(servers.Count(Command::GET_PLAYER_IDS_RESEARCH), 5);
}

TEST_F(AccountTest, AnEmptyCodeInAProfileOlderThanTheDevicesCodeLeavesIt) {
    const int64_t aino = servers.Data()->AddPlayer(userID, "Aino");
    SignIn();
    const std::shared_ptr<Player> player = PlayerHandler::LoadPlayer(aino);
    PassCodeRecord::SetOnDevice(*player, "1_0203");
    // Replaces the server's profile with one dated before or after the code set on the device,
    // refreshes, and returns the code that is left. A missing code reads as an empty string.
    const auto refreshWithStateOf = [&](TimeSpan sinceTheCode) {
        servers.Data()->players.at(aino).state = ServerData::GameState{.timeStamp = DateTime::UtcNow() + sinceTheCode};
        EXPECT_EQ(Call(game(), [&](auto done) { game().UpdatePlayerProfiles({player}, done); }), Status::OK);
        return player->passCode().value_or("");
    };
    EXPECT_EQ(refreshWithStateOf(TimeSpan::FromSeconds(-3600)), "1_0203") << "the server's profile is older";
    // With -3600 the profile is an hour older than the code, so its empty code says nothing and
    // "1_0203" stays. With +3600 it is newer, and the empty code counts as a removal.
    EXPECT_EQ(refreshWithStateOf(TimeSpan::FromSeconds(3600)), "") << "removed elsewhere since";
    servers.Data()->players.at(aino).passCode = "0_1234";
    EXPECT_EQ(refreshWithStateOf(TimeSpan::FromSeconds(-3600)), "0_1234") << "a code from the server always counts";
}

}
}
