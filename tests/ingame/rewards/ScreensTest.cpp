#include "RewardsFixture.h"
#include "content/ProgressCounters.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/SpriteRenderer.h"
#include "ingame/GameHandler.h"
#include "ingame/screens/LearnedLettersScreen.h"
#include "ingame/screens/ProgressFeedbackModule.h"
#include "ingame/screens/SpeedFeedbackScreen.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/StillScenery.h"

namespace WendraGame {
namespace {

class AfterLevel : public RewardsFixture {
protected:
    void ExpectNextButtonLeaves() {
        GameHandler::Instance().QueueModule(SceneName::RewardScreen);
        harness.Click("NextButton");
        EXPECT_TRUE(harness.RunUntil([] { return Scenes::Active()->name == "RewardScreen"; }, 5));
    }

    float BarValue(std::string_view name) const { return harness.Find(name)->GetComponent<Slider>()->Value(); }

    /// Frames start from the still picture and look as the screen drawn whole, and the picture shows these sprites.
    void ExpectTheStillPictureShows(std::string_view still, std::initializer_list<std::string_view> sprites) {
        ExpectTheStillSceneryLooksAsDrawnWhole(harness);
        const Ref<StillScenery> scenery = harness.Find(still)->GetComponent<StillScenery>();
        for (const std::string_view sprite : sprites)
            EXPECT_TRUE(scenery->Shows(*harness.Find(sprite)->GetComponent<SpriteRenderer>())) << sprite;
    }
};

TEST_F(AfterLevel, NewLettersAreCelebratedInTurnAndThenTheTilesAnswer) {
    GameSettings::adventureMapSettings.collectProgress = false;
    progress().SetSetting(ProgressID::letterCase, ItemCase::UpperCase);
    OpenLearnedLetters();

    harness.Run(1.5);
    EXPECT_TRUE(Shows("Letter A/Known") && Shows("Letter S/Known") && Shows("Letter M/Warning"));
    EXPECT_FALSE(Shows("Letter U/Known"));
    harness.Run(0.9);
    harness.SaveScreenshot("LearnedLetters");
    harness.Run(1);
    EXPECT_EQ(ProgressFeedbackModule::increaseToTypes, std::vector{2});

    harness.Click("Letter M");
    harness.Run(2);
    harness.SaveScreenshot("LearnedLettersConfusion");
    EXPECT_LT(harness.Find("Letter N/Face")->GetComponent<Image>()->color.g, 0.3f);
    EXPECT_GT(harness.Find("Letter O/Face")->GetComponent<Image>()->color.g, 0.7f);

    harness.Click("CaseButton");
    EXPECT_TRUE(Shows("Letter ä"));
    EXPECT_FALSE(Shows("Letter a/Known") || Shows("Letter A"));
    ExpectNextButtonLeaves();
}

// Once the new letters are celebrated, the sunlight and the hills behind the board are shown from one picture of the
// view, with the clouds, the board and the letters drawn over it as the screen drawn whole shows them, and a tap beside
// the board still lands on the backdrop.
TEST_F(AfterLevel, TheLandscapeBehindTheLettersShownFromItsStillPictureLooksAsDrawnWholeAndTakesTapsBesideTheBoard) {
    OpenLearnedLetters();
    harness.Run(1.5);
    ExpectTheStillPictureShows("StillLandscape", {"Backdrop/SkyAndHills/Hills"});

    int taps = 0;
    harness.Find("Backdrop")->GetComponent<Button>()->onClick.Add([&taps] { taps++; });
    harness.Click(Vec2(20, 300));
    EXPECT_EQ(taps, 1);
}

TEST_F(AfterLevel, OnlyRecentMistakesWithALetterCount) {
    progress().SetSetting(ProgressID::letterCase, ItemCase::UpperCase);
    AddLog("Long ago", std::vector(60, Answer("M", "N")));
    AddLog("Lately", std::vector(51, Answer("M", "M")));
    harness.StartScene("LearnedLettersScreen");
    harness.Step();
    EXPECT_EQ(FindComponent<LearnedLettersScreen>()->GetPerformance("M", "N"), 0);
    EXPECT_FALSE(Shows("Letter M/Warning"));
}

TEST_F(AfterLevel, ProgressIsStoredAtOnceAndPouredInPointByPoint) {
    OpenProgressBars();
    harness.Step();
    EXPECT_EQ(ProgressCounters::GetCurrentValue(0), 5);
    EXPECT_EQ(ProgressCounters::GetCurrentValue(1), 51);
    EXPECT_EQ(BarValue("Letters"), 4);

    harness.Run(4.4);
    harness.SaveScreenshot("ProgressFeedback");
    EXPECT_EQ(BarValue("Letters"), 5);
    EXPECT_EQ(BarValue("Words"), 50);
    EXPECT_TRUE(Shows("Words/feather") && Shows("Fluency/Number"));
    EXPECT_FALSE(Shows("Words/Number"));
    ExpectNextButtonLeaves();
}

TEST_F(AfterLevel, TheRewardScreenCountsCoinsForShowAndMovesOnByItself) {
    OpenRewardScreen();
    harness.Run(1.3);
    harness.SaveScreenshot("RewardScreen");
    EXPECT_EQ(TextOf("Correct Counter"), "11");
    harness.Run(4);
    EXPECT_EQ(TextOf("CoinCounter/Amount"), "34");
    EXPECT_EQ(progress().CoinCount(), 20);

    GameHandler::Instance().QueueModule(SceneName::ProgressFeedback);
    EXPECT_TRUE(harness.RunUntil([] { return Scenes::Active()->name == "ProgressFeedback"; }, 3));
}

// While the coins are counted, the sunlight, the hills and the chest, blended over most of the screen, are shown from
// one picture of the view, with the drifting clouds, the turning rays, the figure and the coins drawn over it as the
// screen drawn whole shows them.
TEST_F(AfterLevel, TheRewardScreensLandscapeShownFromItsStillPictureLooksAsDrawnWhole) {
    OpenRewardScreen();
    harness.Run(1.3);
    ExpectTheStillPictureShows("StillStage", {"Landscape/SkyAndHills/Hills", "Landscape/SkyAndHills/Sunlight"});
}

TEST_F(AfterLevel, SpeedsComeFromRightAnswersOfFluencyLevelsNewestFirst) {
    AddLog("Words", std::vector(9, Answer("ka", "ka")));
    AddLog("Fluency 1", {Answer("KA", "KA", 0.5f), Answer("ka", "ka", 1), Answer("ka", "ki"), Answer("ka", "ka", 2),
                         Answer("ka", "ka", 0.1f)});
    EXPECT_EQ(SpeedFeedbackScreen::LoadLogs()["ka"].data, (std::vector{0.5f, 1.0f, 2.0f}));
    EXPECT_FALSE(SpeedFeedbackScreen::CanShow());
    AddLog("Fluency 2", std::vector(40, Answer("ka", "ka", 4)));
    EXPECT_EQ(SpeedFeedbackScreen::LoadLogs()["ka"].data, std::vector(30, 0.25f));
    EXPECT_TRUE(SpeedFeedbackScreen::CanShow());
}

TEST_F(AfterLevel, SpeedGraphsAreDrawnAsTheyComeIntoView) {
    AddFluencyLogs({"ka", "lo", "mis", "su", "ta", "pöy", "ri", "ne", "vai", "ju", "han", "kuu", "sä", "te"});
    harness.StartScene("SpeedFeedbackScreen");
    harness.Step(2);
    harness.SaveScreenshot("SpeedFeedback");
    EXPECT_EQ(FindComponents<GraphLine>().size(), 10u);
    harness.Drag(Vec2(1100, 400), Vec2(100, 400));
    harness.Run(1);
    EXPECT_EQ(FindComponents<GraphLine>().size(), 14u);
    ExpectNextButtonLeaves();
}

}
}
