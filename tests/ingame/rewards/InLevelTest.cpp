/*
 * Plays a practice level with its surroundings in place: the wisp that seeks the answer, the robot
 * that plays by itself, and the screens that follow a level.
 */
#include "devtools/robots/TestRobot.h"
#include "engine/scene/Scenes.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/screens/LearnedLettersScreen.h"
#include "ingame/wisp/Wisp.h"
#include "ingame/wisp/WispTarget.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

using InLevel = GameFixture;

constexpr const char* LETTERS = "Practice:Letters Classic";

TEST_F(InLevel, TheWispFindsEachTrialsAnswerAlsoAfterBeingHidden) {
    StartLevel(LETTERS);
    const auto distanceToAnswer = [&] {
        // Only x and y are compared, so a difference in depth does not count as distance.
        const Vec3 offset =
            game().WispInstance()->transform->Position() - trial().GetWispTarget()->transform->Position();
        return glm::length(Vec2(offset));
    };
    for (int round = 0; round < 3; round++) {
        game().ToggleTrialInfo(true);
        Play("R");
        ASSERT_TRUE(WaitForAnswers());
        // Gives the wisp time to fly to the new trial's answer.
        harness.Run(2.5);
        EXPECT_LT(distanceToAnswer(), 0.45f);
        if (round == 2) harness.SaveScreenshot("WispInLevel");
        game().ToggleTrialInfo(false);
    }
}

TEST_F(InLevel, TheRobotGetsPastTheStarlingAndPlaysOnToTheNextScene) {
    GameSettings::uiSettings.instructorType = InstructorType::Starling;
    LaunchLevel(LETTERS);
    // The reference turns empty when the game is destroyed, which is how the wait below notices
    // the level's end.
    const Ref<BaseTrialGame> level = &game();
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return !level; }, "the end of the level", 120);
    EXPECT_EQ(playedLevels().GetTimesTried(LETTERS), 1);
}

TEST_F(InLevel, LearnedLettersLeadToTheirScreenAndThenToTheProgressBars) {
    // How many plays it takes to learn letters is not fixed, so the level is repeated until
    // leaving it leads to the screen, six times at most.
    for (int tries = 0; tries < 6 && Scenes::Active()->name != "LearnedLettersScreen"; tries++) {
        StartLevel(LETTERS);
        PlayToTheEnd();
        // The summary has to be up before the screenshot and before leaving.
        WaitUntil([] { return static_cast<bool>(SceneObject::Find("EndButton")); }, "the summary");
        harness.Run(2.5);
        harness.SaveScreenshot("SummaryInLevel");
        LeaveLevel();
    }
    ASSERT_EQ(Scenes::Active()->name, "LearnedLettersScreen");
    harness.Run(3);
    EXPECT_TRUE(SceneObject::Find("Celebration"));
    harness.Click("NextButton");
    WaitUntil([] { return Scenes::Active()->name == "ProgressFeedback"; }, "the progress bars");
}

}
}
