/*
 * Starts the selection demo's scene alone, once in the Finnish and once in the English edition,
 * and plays its single trial to the end. One test reads the shown words and the target, then taps
 * a wrong answer and the right one; the other leaves the play to the robot. Both wait for the
 * answers before they act.
 */
#include "adaptation/Trial.h"
#include "engine/text/Label.h"
#include "ingame/games/selectiondemo/SelectionDemo.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class SelectionDemoTest : public GameFixture, public testing::WithParamInterface<GameID> {
protected:
    SelectionDemoTest() : GameFixture(GetParam()) {}

    SelectionDemo& demo() const { return game<SelectionDemo>(); }

    // Empty entries, hidden answers and answers without a text are passed over. The words are
    // sorted so that the checks do not depend on where the game puts them.
    std::vector<std::string> Shown() const {
        std::vector<std::string> words;
        for (const Ref<BaseTrialObject>& answer : game().trialItemFactory()->activeTrialObjects)
            if (answer && answer->sceneObject->ActiveInHierarchy() && answer->text) words.push_back(answer->text->text);
        std::ranges::sort(words);
        return words;
    }
};

/// In English the words are top, spoken as mop, and map; the Finnish course has a line of the same shape of its own.
TEST_P(SelectionDemoTest, StartedAloneItsTestLevelShowsItsTwoWordsAndAWrongTapThenTheRightOneEndsIt) {
    const bool finnish = GetParam() == GameID::Pimora;
    harness.StartScene("SelectionDemo");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(game().currentLevel()->LevelName(), "SelectionDemo");
    EXPECT_EQ(Shown(), finnish ? (std::vector<std::string>{"aasi", "susi"}) : (std::vector<std::string>{"map", "top"}));
    const TrialPtr shown = game().activeTrial();
    ASSERT_TRUE(shown);
    const auto target = std::ranges::find_if(shown->items, [](const TrialItemPtr& item) { return item->IsTarget(); });
    // Stops the test when no item is the target; the lines below read through this iterator.
    ASSERT_NE(target, shown->items.end());
    EXPECT_EQ((*target)->name, finnish ? "susi" : "top");
    EXPECT_EQ((*target)->presetSoundName, finnish ? "susi" : "mop") << "the word in brackets is the one spoken";
    harness.SaveScreenshot(fmt::format("SelectionDemo-{}-start", GetParam()));
    ExpectTidyScreen(Vec2(1280, 720), "the garden");

    // The wrong tap does not close the trial: the right answer is given to the same words, and the
    // trial number is still 1 at the end.
    ASSERT_TRUE(Answer(false));
    harness.Run(0.4);
    harness.SaveScreenshot(fmt::format("SelectionDemo-{}-wrong", GetParam()));
    ASSERT_TRUE(Answer(true));
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    EXPECT_EQ(game().trialNumber(), 1) << "one trial, as its content has one line";
    EXPECT_EQ(game().levelResult(), LevelResult::Passed) << "a demonstration always passes";
    harness.Run(1);
    harness.SaveScreenshot(fmt::format("SelectionDemo-{}-end", GetParam()));
    LeaveLevel();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_P(SelectionDemoTest, TheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("SelectionDemo");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

// The last argument turns the edition into the end of the test's name, "fi" or "en".
INSTANTIATE_TEST_SUITE_P(Editions, SelectionDemoTest, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return info.param == GameID::Pimora ? "fi" : "en"; });

}
}
