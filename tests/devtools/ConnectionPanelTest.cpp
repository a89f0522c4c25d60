/*
 * Drives a panel of server test buttons against the fixture's servers and judges it by the log,
 * the requests and data the servers hold, and the player's records. The tests open the scene, fill
 * input fields by name and press buttons; Press settles and steps before it returns, so checks can
 * follow at once. Expected errors are announced before the press that causes them. Tests that need
 * a player go through PlayedPlayer, which prepares and saves one before the scene opens.
 */
#include "devtools/connection/ConnectionTest.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/InputField.h"
#include "player/logs/GameLog.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "support/servers/ServerFixture.h"

#include <regex>

namespace WendraGame {
namespace {

class ConnectionPanel : public ServerFixture {
protected:
    void Open() {
        harness.StartScene("ConnectionTest");
        harness.Step(2);
    }

    void Fill(std::string_view field, const std::string& text) const {
        harness.Find(field)->GetComponentInChildren<InputField>()->SetText(text);
    }
    std::string Field(std::string_view field) const {
        return harness.Find(field)->GetComponentInChildren<InputField>()->GetText();
    }

    void Press(std::string_view button) {
        harness.Click(std::string("Buttons/") + std::string(button));
        Settle();
        harness.Step(2);
    }

    /// Signed in, with the group's first player chosen and played.
    std::shared_ptr<Player> PlayedPlayer(int miniLogs) {
        SignIn();
        const std::shared_ptr<Player> player = ChoosePlayer(aino);
        player->playedLevels()->AddTimes("Stream 2:Level 4", 1, 0);
        player->progress()->SetSetting(ProgressID::syllablesEnabledSetting, false);
        for (int i = 0; i < miniLogs; ++i) {
            const auto miniLog = std::make_shared<ProtoMiniLog>();
            // The added i keeps the start times apart even when several logs are made within one
            // millisecond.
            miniLog->startDate = DateTime::UtcNow().ToUnixMilliseconds() + i;
            EXPECT_TRUE(player->MiniLogs()->SaveMiniLog(miniLog));
        }
        // Written to disk before Open starts another scene, so the records are on file when the
        // panel is used.
        PlayerDataSaver::Instance().SaveToDisk();
        Open();
        Fill("Email", EMAIL);
        return player;
    }

    // Initialised after the ServerFixture base, so servers and userID are ready when the player is
    // added.
    const int64_t aino = servers.Data()->AddPlayer(userID, "Aino");
};

TEST_F(ConnectionPanel, AsksEachServerForItsTime) {
    StartGame();
    Open();
    for (const char* server : {"Auth", "Game", "Log"}) {
        Press(std::string("Ping") + server);
        EXPECT_EQ(harness.CountLogged(fmt::format("Pinging {} server...", Text::ToLower(server))), 1);
        EXPECT_EQ(harness.CountLogged(fmt::format("{} server time is ", server)), 1) << server;
    }
    // One request from each of the three buttons; the count covers the three servers together.
    EXPECT_EQ(servers.Count(Command::GET_TIME), 3);

    // Set ahead of a fourth ping, whose failure must be reported with the name of the status.
    servers.Answer(Command::GET_TIME, Status::InternalServerError);
    harness.ExpectError("Failed to get game server time: InternalServerError");
    Press("PingGame");
    harness.SaveScreenshot("ConnectionTest");
}

TEST_F(ConnectionPanel, RegistersAndLogsInAUserWithoutShowingTheToken) {
    StartGame();
    Open();
    Fill("Email", "parent@example.org");
    Fill("Password", "a-long-safe-password");
    Press("RegisterUser");
    // The page must accept input again once the request is over.
    EXPECT_TRUE(harness.Find("Page")->GetComponent<CanvasGroup>()->interactable);
    EXPECT_EQ(harness.CountLogged("register user result: succeeded"), 1);
    EXPECT_EQ(harness.CountLogged("Username parent@example.org, ID "), 1);

    Press("LoginUser");
    EXPECT_EQ(Field("Token"), ConnectionTest::TOKEN_MASK);
    const std::string token = *UserHandler::Instance().CurrentUser()->protoData.refreshToken;
    // The real token is looked for in the log, since the field shows just a mask.
    EXPECT_EQ(harness.CountLogged(token), 0);

    Fill("Password", "wrong");
    Press("LoginUser");
    EXPECT_EQ(harness.CountLogged("Login failed: "), 1);
    // A failed login also clears the mask left by the login before it.
    EXPECT_EQ(Field("Token"), "");
}

TEST_F(ConnectionPanel, SendsTheFirstPlayersGameDataWithCoinsAPlayAndPoints) {
    const std::shared_ptr<Player> player = PlayedPlayer(0);
    const int coins = player->progress()->CoinCount();
    const int64_t counter = player->LocalWendraPoints();
    Press("SendGameData");
    EXPECT_EQ(player->progress()->CoinCount(), coins + 100);
    EXPECT_EQ(player->playedLevels()->GetTimesTried("Stream 1:Level 1"), 1);
    EXPECT_EQ(player->playedLevels()->GetTimesPassed("Stream 1:Level 1"), 1);
    // The coins and the play raise the counter too, as every change of player data does.
    EXPECT_GE(player->LocalWendraPoints(), counter + 5);
    EXPECT_EQ(harness.CountLogged("Game data sent, new time stamp:"), 1);
    ASSERT_TRUE(servers.Data()->players.at(aino).state);
    // Equal counters show that the data was sent after the coins, the play and the points had been
    // added.
    EXPECT_EQ(servers.Data()->players.at(aino).state->counter, player->LocalWendraPoints());
}

TEST_F(ConnectionPanel, FakeLogsAreTheSameInEveryRun) {
    const std::shared_ptr<Player> player = PlayedPlayer(0);
    const auto withoutTimes = [&] {
        const std::string json = ConnectionTest::CreateFakeLog(user(), *player)->ToJSON();
        // Runs of nine or more digits, such as a present-day Unix time in milliseconds with its
        // 13, become T. Shorter numbers stay, so a difference in them between two logs still fails
        // the test.
        return std::regex_replace(json, std::regex("[0-9]{9,}"), "T");
    };
    const std::string first = withoutTimes();
    EXPECT_EQ(first, withoutTimes());
    EXPECT_TRUE(Text::Contains(first, "TestStream: Fake Test Level 1"));
    EXPECT_TRUE(Text::Contains(first, "Quit"));

    Press("SendLogs");
    EXPECT_EQ(harness.CountLogged("Created fake logs, sending now"), 1);
}

TEST_F(ConnectionPanel, OneMiniLogIsSentButIsNotEnoughToAskForLinks) {
    PlayedPlayer(1);
    // Counted here because signing in and choosing a player may already have asked.
    const int before = servers.Count(Command::GET_MINILOGS);
    harness.ExpectError("no suitable player");
    Press("GetMiniLogLinks");
    EXPECT_EQ(servers.Count(Command::GET_MINILOGS), before);
    Press("SendMiniLogs");
    EXPECT_EQ(harness.CountLogged(fmt::format("Player {} has logs, queuing", aino)), 1);
    EXPECT_EQ(harness.CountLogged(fmt::format("Sent minilogs for player {}", aino)), 1);
}

TEST_F(ConnectionPanel, AskingForMiniLogLinksOfAGivenPlayerPassesTheGroupBy) {
    PlayedPlayer(0);
    // Adds a local player, with a negative ID, to the group. The panel logs it when it walks
    // through the group, so its absence from the log shows that a given ID skips that walk.
    CreateSavedPlayer("Local", -9);
    Fill("PlayerID", std::to_string(aino));
    // Nothing new is on the server since the player was chosen, and the answer says so.
    harness.ExpectError("Failed to get minilog links: NoNeedToDownloadLogs");
    Press("GetMiniLogLinks");
    EXPECT_EQ(harness.CountLogged("no suitable player"), 0);
    EXPECT_EQ(harness.CountLogged("Player -9 is local"), 0);
    Fill("PlayerID", "");
    harness.ExpectError("no suitable player");
    Press("GetMiniLogLinks");
    EXPECT_EQ(harness.CountLogged("Player -9 is local"), 1);
    EXPECT_TRUE(harness.Find("Page")->GetComponent<CanvasGroup>()->interactable);
}

}
}
