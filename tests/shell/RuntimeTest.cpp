/*
 * Runs the game shell through start-up, pauses, suspensions, scene switches, error reports, update
 * offers and the fetching of its expansion file. Most tests share the Runtime fixture, which
 * starts a quiet scene, chooses a player and then drives the Tolvani instance by simulated frames
 * and clock changes. Where the network matters, a small HTTP server on the local machine answers
 * on threads of its own, so those tests wait with AwaitThreads.
 */
#include "core/LaunchConfig.h"
#include "core/files/DataStorage.h"
#include "core/run/ErrorLog.h"
#include "engine/Engine.h"
#include "engine/base/DateTime.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "player/Player.h"
#include "player/SessionPlayTimes.h"
#include "shell/GameConstants.h"
#include "shell/GameModule.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "startup/OBBDownloader.h"
#include "support/Files.h"
#include "support/TemporaryHome.h"
#include "support/game/PlayerFixture.h"
#include "ui/menus/MenuManager.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace WendraGame {
namespace {

class IdleModule : public GameModule {
    bool ExitModule() override { return false; }
};

// Registers the class under its name, by which the fixture's scene text asks for it.
WENDRA_COMPONENT(IdleModule);

/// Answers every GET with `document`, and keeps what is posted.
class LoopbackServer {
public:
    LoopbackServer() {
        server.Get("/.*", [this](auto&, auto& reply) { reply.set_content(document, "text/xml"); });
        server.Post("/.*", [this](const httplib::Request& request, auto&) {
            // Requests are handled on the server's threads while the test reads the forms on its
            // own.
            const std::lock_guard lock(mutex);
            forms.push_back(request.files);
        });
        // Binding comes before the thread starts, so the port the system picked is known to the
        // test at once.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::jthread([this] { server.listen_after_bind(); });
        // Waits until the server really runs; stop() would have no effect on one that doesn't yet,
        // and the listener would never end.
        while (!server.is_running())
            std::this_thread::yield();
    }
    // The listening call returns only after this. Without it the jthread would wait forever when
    // it is joined on destruction.
    ~LoopbackServer() { server.stop(); }

    // Returns a copy made under the lock, so the test can go through it while further posts
    // arrive.
    std::vector<httplib::MultipartFormDataMap> Forms() {
        const std::lock_guard lock(mutex);
        return forms;
    }

    // Not guarded by the mutex, so set it before anything can send a request.
    std::string document;
    int port = 0;

private:
    httplib::Server server;
    std::jthread listener;
    std::mutex mutex;
    std::vector<httplib::MultipartFormDataMap> forms;
};

/// The runtime, a chosen player, and a scene in which nothing happens.
class Runtime : public testing::Test {
protected:
    Runtime() {
        // The edition is chosen before the scene starts, and the instance is fetched last, once
        // the scene with TolvaniInitializer is running.
        GameConstants::SelectEdition(GameID::Pimora);
        harness.StartSceneText("[{TolvaniInitializer: {}}, {tag: GameController, IdleModule: {}}]", "InfoScreen");
        PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", -7));
        game = Tolvani::TolvaniInstance();
    }

    // Also returns when the switch is ignored or fails, provided no change is under way any more.
    // A failed ASSERT leaves only this helper, not the calling test.
    void SwitchTo(SceneName scene) {
        game->ActivateModule(scene);
        ASSERT_TRUE(harness.RunUntil([&] { return !game->IsSceneChanging(); }));
    }

    // Moves the wall clock instead of waiting, then runs one second so that the game can react to
    // its return.
    void SuspendFor(double minutes) {
        Engine::SetSuspended(true);
        WallClock::Advance(minutes * 60);
        Engine::SetSuspended(false);
        harness.Run(1);
    }

    Harness harness;
    Ref<Tolvani> game;
};

TEST(Splash, AFirstStartMakesTheDataFolderKeepsToLandscapeAndGoesOnToTheLogin) {
    Harness harness;
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("SponsorScreen");
    harness.Run(1);
    // The file stands for the data folder: it can't exist unless the folder was made.
    EXPECT_TRUE(std::filesystem::exists(DataStorage::Instance().GetCommonFile("settings.ini")));
    EXPECT_EQ(Screen::AllowedOrientations(), Screen::Orientations::Landscape);
    EXPECT_TRUE(harness.RunUntil([] { return Scenes::Active()->name == "LoginScreen"; }, 3));
}

TEST(Splash, EscapeQuitsWithSuccess) {
    Harness harness;
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("SponsorScreen");
    harness.Step(5);
    harness.Press(KeyCode::Escape);
    EXPECT_TRUE(Engine::IsQuitting());
    // The value returned by the shutdown is the success meant by the test's name.
    EXPECT_EQ(Engine::Shutdown(), 0);
}

TEST_F(Runtime, APauseKeepsItsFirstCauseAndOutlastsASuspension) {
    int events = 0;
    game->PauseEvent.Add([&] { ++events; });
    Game::SetPaused(true, PauseCause::manual);
    // The second call finds the game paused already, so it changes neither the cause nor raises
    // the event. The suspension that follows doesn't raise it either.
    Game::SetPaused(true, PauseCause::game);
    SuspendFor(1);
    EXPECT_TRUE(Game::Paused());
    EXPECT_EQ(game->pauseCause, PauseCause::manual);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(events, 1);
}

TEST_F(Runtime, SixtyIdleSecondsPauseAndAKeyResumes) {
    harness.Run(59);
    EXPECT_FALSE(Game::Paused());
    // 61 seconds in all, while the check above stops a second short of the limit.
    harness.Run(2);
    EXPECT_TRUE(Game::Paused());
    harness.SaveScreenshot("PauseCanvas");
    harness.Press(KeyCode::Space);
    EXPECT_FALSE(Game::Paused());
    EXPECT_FALSE(SceneObject::Find("PauseCanvas"));

    harness.Run(61);
    // Ends the pause without a key, so the canvas has to go although its own way of resuming was
    // not used.
    Game::SetPaused(false, PauseCause::game);
    harness.Press(KeyCode::Space);
    EXPECT_FALSE(SceneObject::Find("PauseCanvas")) << "it must also go when something else ended the pause";
}

TEST_F(Runtime, OnlyASuspensionOfOverHalfAnHourLeavesThePlayer) {
    SuspendFor(29);
    EXPECT_EQ(Scenes::Active()->name, "InfoScreen");
    // Each suspension is measured by itself; the 29 minutes before were not enough to leave the
    // scene.
    SuspendFor(31);
    EXPECT_EQ(Scenes::Active()->name, "PlayerSelector");
}

TEST_F(Runtime, ASwitchTellsItsListenersAndBooksTheTimeOutsidePauses) {
    // The listeners are added after this switch, so it does not show up in what they note.
    SwitchTo(SceneName::DeskLevelSelector);
    std::string seen;
    // When this event comes, the old scene is still the active one; the new scene's name arrives
    // with the started event.
    game->SceneEndedEvent.Add([&] { seen += "left " + Scenes::Active()->name; });
    game->SceneStartedEvent.Add([&](const std::string& name) { seen += ", reached " + name; });
    harness.Run(3);
    Game::SetPaused(true, PauseCause::manual);
    // Paused time: if it were booked, the total below would be about 8000 ms instead of 3000.
    harness.Run(5);

    SwitchTo(SceneName::DeskLevelSelector);
    EXPECT_EQ(seen, "") << "the same scene again so soon is a double click";
    SwitchTo(SceneName::ListLevelSelector);
    EXPECT_EQ(seen, "left DeskLevelSelector, reached ListLevelSelector");
    // The switch itself lifts the manual pause.
    EXPECT_FALSE(Game::Paused());
    EXPECT_NEAR(PlayerHandler::CurrentPlayerSessionTimes()->sessionTotalPlayTimeMS(), 3000, 50);
}

TEST_F(Runtime, AMissingSceneLeavesTheOldOneUsable) {
    SwitchTo(SceneName::DeskLevelSelector);
    harness.AllowError("There is no scene");
    harness.ExpectError("Cannot start module NaggingScreen");
    // The wait in SwitchTo also checks that a failed switch doesn't remain marked as changing.
    SwitchTo(SceneName::NaggingScreen);
    EXPECT_EQ(game->CurrentSceneName(), SceneName::DeskLevelSelector);

    harness.Run(1);
    harness.Press(KeyCode::Escape);
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    // The old scene must accept input again, or the player would be stuck in it.
    EXPECT_TRUE(harness.Find("LevelButton")->GetComponent<Button>()->IsInteractable());
}

TEST_F(Runtime, TwoErrorsInTwoSecondsMakeOneReport) {
    LoopbackServer server;
    // Scheme, host, port and path. They have to be in place before the first error is logged,
    // since the report goes to this address.
    LaunchConfig::Instance().ErrorServerSettings = {"http", "127.0.0.1", server.port, "error"};
    harness.AllowError("planted");
    Log::Error("planted one");
    Log::Error("planted one");
    harness.Run(1);
    Log::Error("planted two");
    // One second lies between the first errors and this last one, and all have to arrive in the
    // same post.
    ASSERT_TRUE(harness.AwaitThreads([&] { return !server.Forms().empty(); }));
    // Gives a second report the time to arrive, so that the count of one means something.
    harness.Run(3);

    ASSERT_EQ(server.Forms().size(), 1u);
    const httplib::MultipartFormDataMap form = server.Forms().front();
    EXPECT_EQ(form.find("game")->second.content, "Pimora/1");
    EXPECT_EQ(form.find("log")->second.filename, "log.dat");
    std::vector<std::string> errors;
    // Picks out the errors that carry a trace. The repeated "planted one" appears once among them.
    for (const auto& entry : nlohmann::json::parse(form.find("log")->second.content))
        if (entry["type"] == "Error" && entry.contains("trace")) errors.push_back(entry["log"]);
    EXPECT_EQ(errors, (std::vector<std::string>{"planted one", "planted two"}));
}

TEST_F(Runtime, TheErrorLogKeepsOnlyItsLatestEntriesThroughALongRun) {
    const int lines = static_cast<int>(ErrorLog::KEPT_ENTRIES) + 100;
    for (int line = 0; line < lines; ++line)
        ErrorLog::LogWithoutConsole(fmt::format("line {}", line));
    // Asking for them all adds the current player, which lets one more old line go.
    const nlohmann::json kept = nlohmann::json::parse(game->GetErrorLog(0));
    ASSERT_EQ(kept.size(), ErrorLog::KEPT_ENTRIES);
    EXPECT_EQ(kept.front()["log"], "line 101");
    EXPECT_EQ(kept[kept.size() - 2]["log"], fmt::format("line {}", lines - 1));
}

TEST_F(Runtime, AReportThatFailsIsNotCalledSent) {
    harness.ExpectError("planted");
    Log::Error("planted");
    // A suspension of no length: the return and the second that follows it are enough for this
    // check.
    SuspendFor(0);
    EXPECT_EQ(harness.CountLogged("Error log sent"), 0);
}

TEST_F(Runtime, OffersOnlyANewerVersionOfThisEditionWithAWebLink) {
    const auto entry = [](const char* edition, const char* device, const char* date, const char* link) {
        return fmt::format("<version><gameid> {} </gameid><device>{}</device><versionDate>{}</versionDate>"
                           "<link> {} </link><buttontext>Get it</buttontext></version>",
                           edition, device, date, link);
    };
    LoopbackServer server;
    // Each of the first five entries fails for one reason: another edition, another device, a date
    // too old, no date at all, a link that isn't a web address. The last one fits, naming the
    // edition by its number, with spaces around it. Standing last, it can't be chosen merely for
    // coming first.
    server.document = "<versions>" + entry("Kelvast", "linux", "01.01.2999", "https://other.invalid") +
                      entry("Pimora", "windows", "01.01.2999", "https://windows.invalid") +
                      entry("Pimora", "linux", "01.01.2001", "https://old.invalid") +
                      entry("Pimora", "linux", "soon", "https://undated.invalid") +
                      entry("Pimora", "linux", "01.01.2999", "file:///bin/sh") +
                      entry("1", "linux", "01.01.2999", "https://new.invalid") + "</versions>";
    // Set before the scene starts, because VersionCheck takes the address from here.
    GameSettings::onlineSettings.updateInfoURL = fmt::format("http://127.0.0.1:{}/update.xml", server.port);
    std::string opened;
    // Records the address and reports success, so no browser is opened.
    Platform::Facts().openUrl = [&](const std::string& url) { return !(opened = url).empty(); };

    harness.StartSceneText(R"(
- Canvas: {}
  VersionCheck: {button: Update}
  children: [{name: Update, CanvasLabel: {}, Graphic: {}, Button: {onClick: {target: .., call: Clicked}}}]
)");
    // The button can't be found until the answer has come and an entry has been accepted.
    ASSERT_TRUE(harness.AwaitThreads([] { return static_cast<bool>(SceneObject::Find("Update")); }));
    EXPECT_EQ(harness.Find("Update")->GetComponent<Label>()->text, "Get it");
    harness.Click("Update");
    EXPECT_EQ(opened, "https://new.invalid");
}

TEST(ExpansionFile, IsFetchedWhenTheAssetsAreMissingAndTheNetworkIsThere) {
    Harness harness;
    // Without base layers the assets count as missing, which is what makes the downloader act.
    Resources::SetBaseLayers({});
    const std::filesystem::path file = TemporaryHome::Path() / "main.obb";
    bool online = false;
    PlatformFacts& facts = Platform::Facts();
    facts.kind = PlatformKind::Android;
    facts.internetReachable = [&] { return online; };
    facts.expansionFiles = {
        .initialize = [](const std::string&) {},
        .folder = TemporaryHome::Path,
        .mainFile = [&](const auto&) { return std::filesystem::exists(file) ? file : std::filesystem::path(); },
        .fetch = [&] { PutFile(file, "assets"); },
    };
    const auto downloader = SceneObject::Create("Splash")->AddComponent<OBBDownloader>();
    // The optional tells "no answer yet" from "false". EXPECT is used because ASSERT can't stand
    // in a lambda that returns a value.
    const auto outcome = [&] {
        std::optional<bool> available;
        downloader->StartRoutine(downloader->DownloadOBBRoutine([&](bool result) { available = result; }));
        EXPECT_TRUE(harness.AwaitThreads([&] { return available.has_value(); }));
        return available;
    };

    // The network is down here as well, but the missing key file is what gets reported, so it is
    // checked first.
    harness.ExpectError("No key file");
    EXPECT_EQ(outcome(), false);
    downloader->keyFile = std::make_shared<TextAsset>();
    harness.ExpectError("No internet connection");
    EXPECT_EQ(outcome(), false);
    online = true;
    EXPECT_EQ(outcome(), true);
}

}
}
