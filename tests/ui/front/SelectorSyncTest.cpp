#include "accounts/UserHandler.h"
#include "core/run/Game.h"
#include "engine/Engine.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "support/servers/ServerFixture.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

class SelectingOnline : public ServerFixture {
protected:
    void Open() {
        harness.StartScene("PlayerSelector");
        Settle();
        harness.Run(0.5);
    }

    /// As after play that could not be uploaded.
    void LeaveUnsentProgress(std::initializer_list<int64_t> playerIDs) {
        harness.StartSceneText("[]", "InfoScreen");
        for (const int64_t playerID : playerIDs)
            ChoosePlayer(playerID)->progress()->SetSetting(ProgressID::syllablesEnabledSetting, false);
        PlayerDataSaver::Instance().SaveToDisk();
        PlayerHandler::Reset();
    }

    static Ref<PlayerSelector> Selector() { return GameModule::FindModule<PlayerSelector>(); }

    const int64_t aino = servers.Data()->AddPlayer(userID, "Aino");
};

TEST_F(SelectingOnline, APlayerFromAnotherDeviceArrivesAndCanBeChosen) {
    SignIn();
    servers.Data()->AddPlayer(userID, "Leo");
    Open();
    EXPECT_EQ(PlayerSelector::loadingStatus(), LoadingStatus::Loaded);
    const int refreshes = servers.Count(Command::GET_PLAYER_PROFILES);
    Open();
    EXPECT_EQ(servers.Count(Command::GET_PLAYER_PROFILES), refreshes) << "not twice in a minute";

    for (int taps = 0; taps < 2 && !PlayerHandler::CurrentPlayer(); ++taps) {
        harness.Click("Leo");
        harness.Run(0.5);
    }
    ASSERT_TRUE(harness.AwaitThreads(Game::IsLoadingNextModule));
    EXPECT_EQ(PlayerHandler::CurrentPlayer()->playerName(), "Leo");
}

TEST_F(SelectingOnline, TheWarningGoesWhenARetrySucceeds) {
    SignIn();
    harness.AllowError("Error reading");
    servers.Fail(Command::GET_PLAYER_PROFILES, Fault::CloseEarly);
    harness.StartScene("PlayerSelector");
    ASSERT_TRUE(harness.AwaitThreads([] { return static_cast<bool>(SceneObject::Find("Warning")); }));
    harness.Step(10);
    harness.SaveScreenshot("PlayerSelectorOffline");
    servers.Recover();
    EXPECT_TRUE(harness.AwaitThreads([] { return !SceneObject::Find("Warning"); }));
    EXPECT_EQ(PlayerSelector::loadingStatus(), LoadingStatus::Loaded);
}

TEST_F(SelectingOnline, AChosenPlayerWaitsForTheRefreshUntilCancelled) {
    SignIn();
    servers.Fail(Command::GET_PLAYER_PROFILES, Fault::Stall);
    harness.StartScene("PlayerSelector");
    harness.Run(0.5);
    harness.Click("Aino");
    harness.Run(3);
    EXPECT_TRUE(Selector()->MustWaitForPlayerLoad());
    harness.Click("CancelButton");
    harness.Run(1);
    servers.Recover();
    Settle();
    EXPECT_FALSE(PlayerHandler::CurrentPlayer());
}

TEST_F(SelectingOnline, ExitSendsEveryonesProgressFirst) {
    const int64_t leo = servers.Data()->AddPlayer(userID, "Leo");
    SignIn();
    LeaveUnsentProgress({aino, leo});
    SelectorSync::lastServerLoad = DateTime::UtcNow();
    harness.StartScene("PlayerSelector");
    Selector()->ExitModule();
    ASSERT_TRUE(harness.AwaitThreads(Engine::IsQuitting));
    EXPECT_TRUE(servers.Data()->players[aino].state);
    EXPECT_TRUE(servers.Data()->players[leo].state);
}

TEST_F(SelectingOnline, ExitStillQuitsWhenUploadsHaveBeenGivenUp) {
    SignIn();
    LeaveUnsentProgress({aino});
    servers.Answer(Command::SET_GAME_STATE, Status::InternalServerError, StandInServers::ALWAYS);
    harness.AllowError("InternalServerError");
    Open();
    for (int failures = 0; failures < 21; ++failures) {
        Engine::Step(failures * failures + 2);
        harness.Step(2);
        Settle();
    }
    EXPECT_EQ(servers.Count(Command::SET_GAME_STATE), 20);
    Selector()->ExitModule();
    EXPECT_TRUE(harness.AwaitThreads(Engine::IsQuitting, 5));
}

TEST_F(SelectingOnline, TheGroupListSwitchesTheStripAndLeavesOutEmptyGroups) {
    const int64_t leo = servers.Data()->AddPlayer(userID, "Leo");
    servers.Data()->AddGroup(userID, "Owls", {leo});
    servers.Data()->AddGroup(userID, "Empty");
    servers.Data()->AddGroup(userID, "Foxes", {aino});
    SignIn();
    Open();
    Dropdown& groups = *harness.Find("Groups")->GetComponent<Dropdown>();
    ASSERT_EQ(groups.options.size(), 3u);
    EXPECT_EQ(groups.options[1].text, "Foxes");
    groups.SetValue(2);
    harness.Run(0.5);
    EXPECT_EQ(Selector()->strip->PlayerIDs(), std::vector{leo});
    EXPECT_FALSE(SceneObject::Find("Aino"));
    harness.SaveScreenshot("PlayerSelectorOnline");
}

TEST_F(SelectingOnline, APassCodeThatTheServerRefusesIsPutBack) {
    servers.Data()->players[aino].passCode = "1_100000";
    SignIn();
    Open();
    const auto player = ChoosePlayer(aino);
    const auto removeCode = [&] {
        MenuManager::Instance()->CloseAllMenus();
        MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SETTINGS_MENU);
        harness.Step(2);
        for (const char* name : {"HouseButton", "Bedroom", "Done"})
            harness.Click(name);
        Settle();
        harness.Step(2);
    };
    servers.Answer(Command::SET_PLAYER_PIN, Status::InsufficientRights);
    removeCode();
    EXPECT_EQ(player->passCode(), "1_100000");
    removeCode();
    EXPECT_EQ(player->passCode(), std::nullopt);
    EXPECT_EQ(servers.Data()->players[aino].passCode, "");
}

}

}
