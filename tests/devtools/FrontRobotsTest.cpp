/*
 * Watches the test robots use the screens around play: clearing out and making players, waiting at
 * the desk, and whole unattended runs. FrontRobots selects an edition and starts the runtime, then
 * Open switches the robots on and activates a scene; from there the robots act by themselves while
 * the tests wait for a scene, a time or a log line. Robot players are recognised by their names,
 * which carry a date and time. PlayerSelectorRobot::selectPlayerName is static and holds the name
 * the form's robot used, so a test can read it after the scene has changed.
 */
#include "devtools/robots/FrontRobots.h"
#include "accounts/UserHandler.h"
#include "accounts/creation/NewPlayerForm.h"
#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "content/choosers/LevelChooser.h"
#include "devtools/batch/RobotBatchRunner.h"
#include "devtools/robots/Watchdog.h"
#include "engine/Engine.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Time.h"
#include "ingame/IngameModuleFinder.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/records/PlayedLevels.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "shell/watchers/Watchers.h"
#include "support/game/PlayerFixture.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"

#include <iostream>
#include <set>

namespace WendraGame {
namespace {

constexpr int64_t ROBOT_TIME = 1'000'000;

int64_t Key(int year, int month, int day, int time) {
    // Puts the parts side by side in decimal, so that comparing keys compares the date first and
    // the time next: 2026, 12, 28 and 173012 give 20261228173012. That is beyond 32 bits, hence
    // the 64-bit arithmetic.
    return ((int64_t(year) * 100 + month) * 100 + day) * ROBOT_TIME + time;
}

TEST(RobotPlayers, AreKnownByTheDateAndTimeInTheirNames) {
    // The prefix is accepted in the three casings here. A seven-digit date lacks a leading zero:
    // 2019115 reads as month 11, day 5, not month 1, day 15, while 2019925 can have no month 92
    // and so reads as month 9, day 25.
    const std::pair<const char*, std::optional<int64_t>> names[] = {
        {"robot_20261228_173012", Key(2026, 12, 28, 173012)},
        {"Robot_20190105_120000", Key(2019, 1, 5, 120000)},
        {"robot_2019115_93000", Key(2019, 11, 5, 93000)},
        {"ROBOT_2019925_1", Key(2019, 9, 25, 1)},
        {"Aino", std::nullopt},
        {"robot_Aino", std::nullopt},
        {"robot_2019", std::nullopt}};
    for (const auto& [name, key] : names)
        EXPECT_EQ(PlayerSelectorRobot::RobotProfileKey(name), key) << name;
}

TEST(RobotPlayers, ANameTooLongToReadIsReportedAndLeftAlone) {
    Harness harness;
    harness.ExpectError("Failed to parse robot name: Robot_20190105_123456789012345678901");
    // A number of 21 digits does not fit an int64_t. The answer is then the same as for a name
    // that is not a robot's.
    EXPECT_EQ(PlayerSelectorRobot::RobotProfileKey("Robot_20190105_123456789012345678901"), std::nullopt);
    EXPECT_EQ(harness.CountLogged("- 4 - 123456789012345678901"), 1);
}

/// The runtime of an edition with the robots switched on.
class FrontRobots : public testing::Test {
protected:
    explicit FrontRobots(GameID edition = GameID::Pimora) {
        GameConstants::SelectEdition(edition);
        harness.StartSceneText("[{TolvaniInitializer: {}}]", "InfoScreen");
    }

    void Open(SceneName scene) {
        // Switched on before the scene is activated, so the robots are active from its start.
        Tolvani::TolvaniInstance()->SetTestRobotActive(true);
        Game::Instance()->ActivateModule(scene, true);
        ASSERT_TRUE(harness.RunUntil([] { return !Game::IsLoadingNextModule(); }));
    }

    void RunFor(double gameSeconds) {
        const double end = Time::time + gameSeconds;
        ASSERT_TRUE(harness.RunUntil([end] { return Time::time > end; }, gameSeconds));
    }

    Harness harness;
};

struct Crowd {
    int players;
    int deleted;
};

class CrowdedSelector : public FrontRobots, public testing::WithParamInterface<Crowd> {};

TEST_P(CrowdedSelector, LosesItsOldestRobotPlayersBeforeTheRobotMakesAnother) {
    // Two players of a family, and robots made on days given in an order of their own.
    std::vector<std::string> kept{"Aino", "robot_Eero"}, deleted;
    CreateSavedPlayer(kept[0], -1);
    CreateSavedPlayer(kept[1], -2);
    for (int i = 0; i < GetParam().players - 2; ++i) {
        // Neither 50 nor 58 shares a factor with 7, so i * 7 visits each day number once, out of
        // order. Day 30 becomes 3 February, robot_20250203_093030; 28 days to a month keep the
        // dates valid. The day numbers below the deleted count are the oldest players.
        const int day = (i * 7) % (GetParam().players - 2);
        const std::string name = fmt::format("robot_2025{:02}{:02}_0930{:02}", 1 + day / 28, 1 + day % 28, day % 60);
        CreateSavedPlayer(name, -10 - i);
        (day < GetParam().deleted ? deleted : kept).push_back(name);
    }
    // Static, so a name set by another test could still be here.
    PlayerSelectorRobot::selectPlayerName.clear();
    Open(SceneName::PlayerSelector);
    ASSERT_TRUE(harness.RunUntil([] { return Game::Instance()->CurrentSceneName() == SceneName::NewPlayerForm; }));

    std::vector<std::string> left;
    for (const std::shared_ptr<Player>& player :
         UserHandler::Instance().CurrentUser()->CurrentGroup()->iterablePlayers())
        left.push_back(player->playerName());
    std::ranges::sort(left);
    std::ranges::sort(kept);
    EXPECT_EQ(left, kept);
    EXPECT_EQ(harness.CountLogged(fmt::format("Deleting old ones ({})", GetParam().deleted)), 1);
}

// Of 52 players 5 go and 47 remain; of 60 players 10 go and 50 remain.
INSTANTIATE_TEST_SUITE_P(Robots, CrowdedSelector, testing::Values(Crowd{52, 5}, Crowd{60, 10}));

class NothingLeft : public LevelChooser {
    LevelList FindNextPlayLevels(int, IGenericModuleChooser&, const std::vector<std::string>&) override { return {}; }
};

TEST_F(FrontRobots, ADeskWithNothingLeftToPlayIsNotCountedAsStuck) {
    PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", -1));
    GameSettings::levelSelection->levelChooser = std::make_shared<NothingLeft>();
    Open(SceneName::DeskLevelSelector);
    int timeouts = 0;
    FindComponent<RobotDeskLevelSelector>()->GetComponent<Watchdog>()->WatchdogTimeoutListeners.Add(
        [&] { timeouts++; });
    // Twice the idle timeout gives a wrong alarm time to go off.
    RunFor(2 * Robot::robotIdleTimeout);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(Game::Instance()->CurrentSceneName(), SceneName::DeskLevelSelector);
}

TEST_F(FrontRobots, TheFormsRobotFindsAFreeNameAtOnceThoughEarlierRunsTookTheNamesAhead) {
    // Names of twenty letters, as the form cuts them, that runs a moment before took for the next ten minutes.
    std::set<std::string> taken;
    const DateTime now = DateTime::Now();
    // The full name has 21 characters, so the cut to 20 drops the last digit of the seconds:
    // 12:34:50 to 12:34:59 share one name. Steps of ten seconds are therefore enough to take the
    // names of more than ten minutes ahead.
    for (int ahead = 0; ahead < 700; ahead += 10)
        taken.insert(("robot_" + (now + TimeSpan::FromSeconds(ahead)).ToString("yyyyMMdd_HHmmss")).substr(0, 20));
    int64_t id = -1;
    for (const std::string& name : taken)
        CreateSavedPlayer(name, id--);
    for (int i = 0; i < 5; ++i) {
        const std::string name = playercreation::NewPlayerFormRobot::FreeName();
        // The insertion both checks the name and reserves it, so the five must differ from one
        // another as well.
        EXPECT_TRUE(taken.insert(name).second) << name;
        CreateSavedPlayer(name, id--);
    }

    Open(SceneName::NewPlayerForm);
    ASSERT_TRUE(harness.RunUntil(
        [] { return Game::Instance()->CurrentSceneName() == SceneName::PlayerAvatarCustomization; }, 30));
    const std::string name = PlayerSelectorRobot::selectPlayerName;
    EXPECT_EQ(Text::Length(name), 20);
    EXPECT_FALSE(taken.contains(name)) << name;
    // Though cut short, the name must still yield a key, or it would no longer be recognised as a
    // robot's.
    EXPECT_TRUE(PlayerSelectorRobot::RobotProfileKey(name));
}

TEST_F(FrontRobots, TheFormsRobotSaysWhatTheFormRefuses) {
    Open(SceneName::NewPlayerForm);
    // Cuts the robot's name to 'ro'. The refusal must be logged once in the three seconds, not
    // over and over.
    GameModule::FindModule<playercreation::BasePlayerCreationForm>()->playerNameField->characterLimit = 2;
    RunFor(3);
    EXPECT_EQ(harness.CountLogged("The new-player form refuses to go on: the name 'ro' is shorter than 3 letters"), 1);
}

class EnglishBatchRun : public FrontRobots {
protected:
    EnglishBatchRun() : FrontRobots(GameID::WendraLearnEditable) {}
};

TEST_F(EnglishBatchRun, MakesARobotPlayerAndPlaysTheFirstLevelOfEachKindOfGameInTurn) {
    Platform::Facts().isBatchMode = true;
    harness.StartScene("RobotBatchRun");
    std::vector<std::string> inTurn;
    // The first level of each kind of game, in the list's order: those come before any kind is played again.
    std::vector<std::string> firstOfEachKind;
    std::set<SceneName> kinds;
    for (const std::string& name : GameLevels::Instance().GetStreamNamesList()) {
        const std::shared_ptr<GameLevelStream> stream = GameLevels::Instance().CopyStream(name);
        for (const std::shared_ptr<GameLevel>& level : stream->streamLevels) {
            inTurn.push_back(level->FullName());
            // The second member is true the first time a scene turns up, which makes this level
            // the first of its kind.
            if (kinds.insert(IngameModuleFinder::GetGameModuleScene(level->moduleSettings().gameModule)).second)
                firstOfEachKind.push_back(level->FullName());
        }
    }
    const auto tried = [&] {
        std::vector<std::string> names;
        // Until the robot has made its player there may be no current one, and the list stays
        // empty.
        if (const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer())
            for (const std::string& level : inTurn)
                if (player->playedLevels()->GetTimesTried(level) > 0) names.push_back(level);
        return names;
    };
    ASSERT_TRUE(harness.RunUntil([&] { return tried().size() > 8; }, 1800)) << tried().size();

    EXPECT_TRUE(PlayerHandler::CurrentPlayer()->playerName().starts_with("robot_"));
    // Both lists are in course order, so equality shows that the levels tried are exactly the
    // first of the leading kinds, with no kind skipped or given a second level. It does not show
    // the order of play.
    EXPECT_EQ(tried(), std::vector(firstOfEachKind.begin(), firstOfEachKind.begin() + tried().size()));
    EXPECT_FALSE(Engine::IsQuitting());
}

}
}
namespace WendraGame {
namespace {

TEST_F(EnglishBatchRun, PlaysTheHourWithNoErrorAndNamesTheScenesItReached) {
    Platform::Facts().isBatchMode = true;
    harness.StartScene("RobotBatchRun");
    // The hour is game time, which the robots speed up four times.
    ASSERT_TRUE(harness.RunUntil(Engine::IsQuitting, RobotRunner::RobotBatchRunner::maxPlayingTime / 4 + 60));
    EXPECT_EQ(ApplicationExit::exitCode, 0);
    // Takes the first entry of the folder, so this run's report must be there with no other file
    // beside it.
    const auto report = RobotRunner::RobotReport::Deserialize(
        *std::filesystem::directory_iterator(RobotRunner::RobotBatchRunner::reportExportPath));
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->succeeded);
    for (const char* scene : {"PlayerSelector", "NewPlayerForm", "ListLevelSelector"})
        EXPECT_NE(std::ranges::find(report->reached, scene), report->reached.end()) << scene;
    EXPECT_TRUE(report->notReached.empty()) << "every game of the course: " << Text::Join(", ", report->notReached);
    std::cout << "Reached: " << Text::Join(", ", report->reached)
              << "\nNot reached: " << Text::Join(", ", report->notReached) << "\n";
}

}
}
