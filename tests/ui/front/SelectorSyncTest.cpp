#include "accounts/UserHandler.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/Engine.h"
#include "engine/base/Text.h"
#include "engine/base/TrueClock.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "net/protocol/StatusText.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "support/game/ScreenCheck.h"
#include "support/servers/ServerFixture.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"
#include "ui/menus/MenuManager.h"

#include <thread>

namespace WendraGame {
namespace {

using namespace testing;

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
        // Written to disk before the handler is reset, so that the progress outlives the players
        // held in memory.
        PlayerDataSaver::Instance().SaveToDisk();
        PlayerHandler::Reset();
    }

    static Ref<PlayerSelector> Selector() { return GameModule::FindModule<PlayerSelector>(); }

    // Initialised before the test body runs, so Aino is on the server before any test signs in.
    const int64_t aino = servers.Data()->AddPlayer(userID, "Aino");
};

TEST_F(SelectingOnline, APlayerFromAnotherDeviceArrivesAndCanBeChosen) {
    SignIn();
    // Added after signing in, so the device can learn of Leo only from the refresh that Open()
    // brings about.
    servers.Data()->AddPlayer(userID, "Leo");
    Open();
    EXPECT_EQ(PlayerSelector::loadingStatus(), LoadingStatus::Loaded);
    const int refreshes = servers.Count(Command::GET_PLAYER_PROFILES);
    Open();
    EXPECT_EQ(servers.Count(Command::GET_PLAYER_PROFILES), refreshes) << "not twice in a minute";

    // One tap is enough if Leo is already centred, otherwise the first only centres him. The loop
    // stops as soon as somebody is playing, so no tap follows the choice.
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

TEST_F(SelectingOnline, AnAdultReadsInWordsWhatFailedAndThatPlayGoesOnOffline) {
    SignIn();
    harness.AllowError("Failed to load player profiles");
    // Looks for leaks of the technical kind: the name of any status code, or any digit at all,
    // such as those of the 200 answered below.
    const auto expectWords = [](const std::string& text, const std::string& where, bool shortForm) {
        EXPECT_THAT(text, HasSubstr(PlaysOfflineText(shortForm))) << where;
        for (const WendraStatusCode status : EnumValues<WendraStatusCode>())
            EXPECT_THAT(text, Not(HasSubstr(std::string(EnumName(status))))) << where;
        EXPECT_FALSE(std::ranges::any_of(text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            << where << ": " << text;
    };

    // A status byte that no code has.
    servers.Answer(Command::GET_PLAYER_PROFILES, WendraStatusCode{200}, StandInServers::ALWAYS);
    Open();
    ASSERT_TRUE(SceneObject::Find("Warning"));
    const std::string warning = SceneObject::Find("Warning")->FindChild("Text")->GetComponent<Label>()->text;
    EXPECT_THAT(warning, HasSubstr(DescribeStatus(WendraStatusCode{200})));
    expectWords(warning, "the warning", true);
    harness.SaveScreenshot("PlayerSelectorServerFault");

    servers.Recover();
    // Without ALWAYS the answer is given once. The load time is then set back, as a second opening
    // within a minute would send no request and so meet no error.
    servers.Answer(Command::GET_PLAYERGROUPS_AND_PLAYERS, Status::InternalServerError);
    SelectorSync::lastServerLoad = DateTime::MIN;
    Open();
    ASSERT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "ErrorDialog");
    const std::string message = harness.Find("ErrorDialog")->FindDescendant("Message")->GetComponent<Label>()->text;
    EXPECT_THAT(message, HasSubstr(Text::Capitalize(DescribeStatus(Status::InternalServerError))));
    expectWords(message, "the dialog", false);
    harness.SaveScreenshot("PlayerSelectorGroupsFailed");
}

TEST_F(SelectingOnline, TheAdultsNameAndTheWarningAreReadableOnEveryScreenAndKeepOffThePlayers) {
    SignIn();
    harness.AllowError("Failed to load player profiles");
    // The longest words there are for what went wrong.
    servers.Answer(Command::GET_PLAYER_PROFILES, WendraStatusCode{200}, StandInServers::ALWAYS);
    constexpr float LEAST_LETTERS = 12; // the em, in pixels
    for (const LanguageCode language : {LanguageCode::FI, LanguageCode::EN})
        for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1280, 720}, std::pair{1600, 720}}) {
            Language::SwitchLanguage(language);
            // Names the case in failures and screenshots: "800x600" is the Finnish one and
            // "800x600en" the English.
            const std::string where = fmt::format("{}x{}{}", width, height, language == LanguageCode::EN ? "en" : "");
            Screen::SetResolution(width, height, false);
            SelectorSync::lastServerLoad = DateTime::MIN;
            Open();
            for (const char* pill : {"Online", "Warning"}) {
                const Ref<SceneObject> shown = SceneObject::Find(pill);
                ASSERT_TRUE(shown && shown->ActiveInHierarchy()) << where << ": " << pill;
                Label& text = *shown->FindChild("Text")->GetComponent<Label>();
                // Laid out first, so that the font size read next is the one the layout has
                // arrived at.
                text.GetLayout();
                // Font sizes are in canvas units, so the canvas scale turns them into screen
                // pixels. A size of 20 at a scale of 0.625 gives 12.5 and passes; 18 gives 11.25
                // and fails.
                const float pixels = text.fontSize * text.GetComponentInParent<Canvas>()->RootCanvas().ScaleFactor();
                EXPECT_GE(pixels, LEAST_LETTERS) << where << ": " << pill << " \"" << text.text << "\"";
            }
            const Rect warning = ScreenRectOf(*SceneObject::Find("Warning")->GetComponent<RectTransform>());
            for (const Ref<SelectablePlayer>& entry : FindComponents<SelectablePlayer>()) {
                if (!entry->sceneObject->ActiveInHierarchy()) continue;
                const Rect plate =
                    ScreenRectOf(*entry->namePlate->sceneObject->FindChild("Board")->GetComponent<RectTransform>());
                EXPECT_FALSE(warning.Overlaps(plate))
                    << where << ": the warning runs into " << entry->sceneObject->Path();
            }
            ExpectTidyScreen(Vec2(width, height), where);
            harness.SaveScreenshot("PlayerSelectorWarning" + where);
        }
}

TEST_F(SelectingOnline, AChosenPlayerWaitsForTheRefreshUntilCancelled) {
    SignIn();
    servers.Fail(Command::GET_PLAYER_PROFILES, Fault::Stall);
    harness.StartScene("PlayerSelector");
    harness.Run(0.5);
    // Aino is the only player and so already centred, which makes this one tap a choice.
    harness.Click("Aino");
    harness.Run(3);
    EXPECT_TRUE(Selector()->MustWaitForPlayerLoad());
    harness.Click("CancelButton");
    harness.Run(1);
    // The refresh is let through only after the cancel. Its arrival must not start the player who
    // had been waiting for it.
    servers.Recover();
    Settle();
    EXPECT_FALSE(PlayerHandler::CurrentPlayer());
}

TEST_F(SelectingOnline, AChosenPlayerPlaysOnWhatTheDeviceHoldsWhenTheRefreshStalls) {
    SignIn();
    servers.Fail(Command::GET_PLAYER_PROFILES, Fault::Stall);
    harness.StartScene("PlayerSelector");
    harness.Run(0.5);
    harness.Click("Aino");
    harness.Run(3);
    EXPECT_FALSE(Game::IsLoadingNextModule()) << "waits a while";
    // Three seconds of game time have not ended the wait; ten seconds of true time do, and play
    // starts although the server has still not answered.
    TrueClock::SkipAhead(10);
    EXPECT_TRUE(harness.AwaitThreads(Game::IsLoadingNextModule, 10)) << "and then plays";
    EXPECT_EQ(PlayerHandler::CurrentPlayer()->playerName(), "Aino");
}

TEST_F(SelectingOnline, ExitSendsEveryonesProgressFirst) {
    const int64_t leo = servers.Data()->AddPlayer(userID, "Leo");
    SignIn();
    LeaveUnsentProgress({aino, leo});
    // Counts as just refreshed, so no profile load is due. The exit follows at once, and both
    // players' progress must reach the server before the game quits.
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
        // Each skip covers the wait before the next retry: 2 seconds, then 3, 6, 11 and so on, up
        // to 20 * 20 + 2 = 402. There are 21 skips but only 20 requests in all, so the last skips
        // bring none and the exit has nothing left to wait for.
        TrueClock::SkipAhead(failures * failures + 2);
        harness.Step(2);
        Settle();
    }
    EXPECT_EQ(servers.Count(Command::SET_GAME_STATE), 20);
    Selector()->ExitModule();
    EXPECT_TRUE(harness.AwaitThreads(Engine::IsQuitting, 5));
}

TEST_F(SelectingOnline, RetriesWaitInTrueTimeHoweverFastTheGameRuns) {
    SignIn();
    LeaveUnsentProgress({aino});
    servers.Answer(Command::SET_GAME_STATE, Status::InternalServerError, StandInServers::ALWAYS);
    servers.Answer(Command::GET_PLAYERGROUPS_AND_PLAYERS, Status::NoConnection, StandInServers::ALWAYS);
    harness.AllowError("InternalServerError");
    // True time passes only when the test skips it, and only while nothing is on its way to or from a server, so the
    // gaps are the waits themselves, however slowly a busy machine runs the frames and the connections.
    TrueClock::Hold();
    // Also the tolerance of the schedule, since a retry is noticed only at the end of the skip in
    // which it falls due.
    constexpr double SKIP = 0.25; // true seconds at a time
    // The true seconds between the command's requests, the first of which comes at once, while the game's clocks
    // race ahead.
    const auto gaps = [&](Command command, size_t wanted) {
        const auto seconds = [](auto duration) { return std::chrono::duration<double>(duration).count(); };
        harness.StartScene("PlayerSelector");
        EXPECT_TRUE(harness.AwaitThreads([&] { return servers.Count(command) > 0; }));
        Settle();
        auto last = TrueClock::Now();
        int seen = servers.Count(command);
        // Five steps of 30 seconds are 150 seconds of game time, in which true time stands still.
        for (int driven = 0; driven < 5; ++driven) {
            Engine::Step(30);
            Settle();
        }
        EXPECT_EQ(servers.Count(command), seen) << "two and a half minutes of game time, and no retry yet";
        std::vector<double> found;
        // The end is fixed once, 40 true seconds after the first request. A retry that never comes
        // therefore leaves too few gaps instead of an endless loop; the longest schedule below
        // needs 1 + 4 + 9 = 14.
        for (const auto end = last + std::chrono::seconds(40); found.size() < wanted && TrueClock::Now() < end;) {
            TrueClock::SkipAhead(SKIP);
            Settle();
            if (servers.Count(command) == seen) continue;
            seen = servers.Count(command);
            // The exchange hands back the time of the previous request and stores this one. Both
            // readings of the clock agree because it is held.
            found.push_back(seconds(TrueClock::Now() - std::exchange(last, TrueClock::Now())));
        }
        return found;
    };
    const auto expectSchedule = [](const std::vector<double>& found, const std::vector<double>& wanted) {
        // Must hold before the loop indexes both lists. A failure here leaves only the lambda, so
        // the clock is still released at the end of the test.
        ASSERT_EQ(found.size(), wanted.size());
        for (size_t retry = 0; retry < wanted.size(); ++retry)
            EXPECT_NEAR(found[retry], wanted[retry], SKIP) << "retry " << retry;
    };

    // Marked as just loaded, so that only the uploads are at work while their gaps are measured.
    SelectorSync::lastServerLoad = DateTime::UtcNow();
    // The wait after n earlier retries is n * n + 2 seconds.
    expectSchedule(gaps(Command::SET_GAME_STATE, 3), {2, 3, 6});
    SelectorSync::lastServerLoad = DateTime::MIN;
    // Loading the groups has its own schedule, the squares of 1, 2 and 3.
    expectSchedule(gaps(Command::GET_PLAYERGROUPS_AND_PLAYERS, 3), {1, 4, 9});
    TrueClock::Release();
}

TEST_F(SelectingOnline, TheGroupListSwitchesTheStripAndLeavesOutEmptyGroups) {
    const int64_t leo = servers.Data()->AddPlayer(userID, "Leo");
    servers.Data()->AddGroup(userID, "Owls", {leo});
    servers.Data()->AddGroup(userID, "Empty");
    servers.Data()->AddGroup(userID, "Foxes", {aino});
    SignIn();
    Open();
    Dropdown& groups = *harness.Find("Groups")->GetComponent<Dropdown>();
    // Two of the three options are Foxes and Owls; Empty has no players and is missing. Foxes
    // stands before Owls although it was added later, so index 2 is Owls, whose only player is
    // Leo.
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
    // Goes through the settings menu as an adult would. Open menus are closed first, so that the
    // second call starts from the same place as the first.
    const auto removeCode = [&] {
        MenuManager::Instance()->CloseAllMenus();
        MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SETTINGS_MENU);
        harness.Step(2);
        for (const char* name : {"HouseButton", "Bedroom", "Done"})
            harness.Click(name);
        Settle();
        harness.Step(2);
    };
    // Refuses one request only: the first removal is undone on the device, and the second, sent
    // the same way, goes through.
    servers.Answer(Command::SET_PLAYER_PIN, Status::InsufficientRights);
    removeCode();
    EXPECT_EQ(player->passCode(), "1_100000");
    removeCode();
    // Having no code is an empty optional on the device but an empty string on the server.
    EXPECT_EQ(player->passCode(), std::nullopt);
    EXPECT_EQ(servers.Data()->players[aino].passCode, "");
}

}

}
