/*
 * Takes a picture of each screen around a level for every edition and screen shape, and checks
 * that its layout is tidy. One fixture opens the screens directly with prepared results. The other
 * plays a real level and follows the screens after it to the selector. Both get their edition and
 * size from the test's parameter, and in both Look checks and saves the screen as it stands, so
 * each test first runs long enough for the motion to settle.
 */
#include "RewardsFixture.h"
#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/scorebar/BaseScoreBar.h"
#include "ingame/scorebar/CoinCollector.h"
#include "ingame/scorebar/ScoreBarRadial.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

/// Every screen around a level, in both editions and at every shape of screen, as a parent would look at it.
class ScreenTour : public testing::WithParamInterface<ScreenShape>, public RewardsFixture {
protected:
    // The edition goes to the base class because its constructor already starts the scene. The
    // size is set only after that, so a frame is stepped to let the scene take it up.
    ScreenTour() : RewardsFixture(GetParam().edition) {
        Screen::SetResolution(GetParam().width, GetParam().height, false);
        harness.Step();
    }

    // The name carries the shape, so that pictures of the same screen at different shapes do not
    // overwrite each other.
    void Look(std::string_view picture) {
        const std::string name = fmt::format("tour-{}-{}", picture, GetParam().name);
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name);
        harness.SaveScreenshot(name);
    }

    // As in the summary tests, the routine runs on the camera's transform and so does not depend
    // on the summary it shows.
    void ShowSummary(std::string_view templateName, LevelResultStats stats) {
        summary = Instantiate(templateName)->GetComponent<LevelSummaryBase>();
        routine = harness.Find("Camera")->transform->StartRoutine(
            summary->ShowSummaryRoutine(level, std::make_shared<LevelResultStats>(stats)));
    }

    std::shared_ptr<GameLevel> level = std::make_shared<GameLevel>("ClassicGame");
    Ref<LevelSummaryBase> summary;
    RoutineHandle routine;
};

TEST_P(ScreenTour, TheSummaryThatCountsRightAndWrong) {
    // Turns on the collecting of progress for the level, whatever the edition has set, so that the
    // summary also shows it.
    GameSettings::adventureMapSettings.collectProgress = true;
    level->moduleSettings().progressType = 1;
    ShowSummary("LevelSummaryCorrectAndWrong", {.answersCorrect = 9, .answersWrong = 2, .rewardCoins = 12});
    ASSERT_TRUE(harness.RunUntil([] { return Shows("EndButton"); }));
    harness.Run(3.5);
    Look("SummaryCorrectAndWrong");
}

TEST_P(ScreenTour, TheStarsSummary) {
    GameSettings::rewardSettings.hideLevelSummaryDetails = false;
    ShowSummary("LevelSummary", {.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 40});
    harness.Run(3.7);
    Look("SummaryStars");
    // The first summary closes by itself. It must be gone before the failed one is shown, or the
    // two would lie over each other in the picture.
    ASSERT_TRUE(harness.RunUntil([&] { return !summary; }, 8));
    ShowSummary("LevelSummary", {.answersCorrect = 2, .answersWrong = 6, .failReason = "Liian monta väärää"});
    harness.Run(3.7);
    Look("SummaryStarsFailed");
}

TEST_P(ScreenTour, TheSummaryWithTheAvatar) {
    ShowSummary("LevelSummaryAvatar", {.levelPassed = true, .answersCorrect = 8, .answersWrong = 2, .rewardCoins = 12});
    harness.Step(2);
    // Skips the slide and the counting, which shortens the wait for the finished panel.
    harness.Press(KeyCode::Escape);
    harness.Run(2.4);
    Look("SummaryAvatar");
}

TEST_P(ScreenTour, TheRewardScreen) {
    OpenRewardScreen();
    harness.Run(1.3);
    Look("RewardScreen");
}

TEST_P(ScreenTour, TheLearnedLetters) {
    if (GameSettings::generalSettings.letterScreenLetters.empty()) GTEST_SKIP() << "an edition without the screen";
    OpenLearnedLetters();
    harness.Run(4.5);
    Look("LearnedLetters");
    // M was twice answered with N in the log that OpenLearnedLetters stores, so its button has a
    // confusion to show.
    harness.Click("Letter M");
    harness.Run(2);
    Look("LearnedLettersConfusion");
}

TEST_P(ScreenTour, TheProgressBars) {
    if (!GameSettings::adventureMapSettings.collectProgress) GTEST_SKIP() << "an edition without the screen";
    OpenProgressBars();
    harness.Run(4.4);
    Look("ProgressFeedback");
}

TEST_P(ScreenTour, TheSpeedGraphs) {
    AddFluencyLogs({"ka", "lo", "mis", "su", "ta", "pöy", "ri", "ne", "vai"});
    harness.StartScene("SpeedFeedbackScreen");
    harness.Run(1);
    Look("SpeedFeedback");
}

TEST_P(ScreenTour, TheScoreRingAndTheCoinsInALevel) {
    const Ref<CoinCollector> collector =
        Instantiate("CoinCollector", harness.Find("rightlayout"))->GetComponent<CoinCollector>();
    const Ref<ScoreBarRadial> bar =
        BaseScoreBar::Create(ScoreMeterType::RADIAL, 10, ScoreMeterProgressType::CORRECT_AND_INCORRECT,
                             harness.Find("rightlayout"))
            .As<ScoreBarRadial>();
    bar->SetCurrentValue(6);
    bar->SetCurrentWrongValue(2);
    collector->resultStats->rewardCoins = 123;
    // The coins are written straight into the stats, past the usual flight of coins, so the text
    // has to be renewed by hand.
    collector->UpdateText();
    harness.Run(1);
    Look("ScoreBar");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTour, EveryEditionAndShape(), ShapeName);

}
}

namespace WendraGame {
namespace {

/// The first level of the edition played to its end by pointer, its summary over the level's scene, and each screen
/// that follows it, left by its button, up to the selector.
class LevelTour : public testing::WithParamInterface<ScreenShape>, public GameFixture {
protected:
    LevelTour() : GameFixture(GetParam().edition, GetParam().width, GetParam().height) {}

    void Look(std::string_view picture) {
        const std::string name = fmt::format("tour-{}-{}", picture, GetParam().name);
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name);
        harness.SaveScreenshot(name);
    }
};

TEST_P(LevelTour, TheSummaryOverTheLevelAndTheScreensThatFollowIt) {
    StartLevel(GameLevels::Instance().GetLevelList().at(0)->FullName());
    PlayToTheEnd();
    // An edition may have no summary at all, and waiting for one would then fail.
    if (GameSettings::rewardSettings.levelSummary != LevelSummaryType::None) {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        harness.Run(3.6);
        Look("SummaryInLevel");
    }
    LeaveLevel();
    // Leaves each screen by its button. The limit of four keeps a circle of screens from running
    // on without end, and the check after the loop fails if the selector has not been reached by
    // then.
    for (int screens = 0; screens < 4 && Scenes::Active()->name != EnumName(SELECTOR); screens++) {
        // A copy of the name, because the active scene is another one by the time it is compared.
        const std::string screen = Scenes::Active()->name;
        harness.Run(3);
        Look(screen + "AfterLevel");
        harness.Click("NextButton");
        WaitUntil([&] { return Scenes::Active()->name != screen; }, "the next screen", 10);
    }
    EXPECT_EQ(Scenes::Active()->name, EnumName(SELECTOR));
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelTour, EveryEditionAndShape(), ShapeName);

}
}
