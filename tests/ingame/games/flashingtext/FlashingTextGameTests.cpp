/*
 * Plays the game in which a text is shown for a limited time and then questioned. The tests follow
 * one trial through its stages, from the countdown to the card, the text and the numbered answers,
 * and compare the time on show with what ReadingSpeedAjuster gives for the text's length. They
 * also watch the child's stored reading speed, which answers change unless the level fixes its
 * own. The later fixtures repeat the layout checks for other editions and screens.
 */
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "ingame/games/flashingtext/FlashingTextGame.h"
#include "ingame/items/objects/TextAnswerObjects.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "player/ProgressID.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class FlashingTextTest : public GameFixture {
protected:
    explicit FlashingTextTest(GameID id = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    FlashingTextGame& text() const { return game<FlashingTextGame>(); }
    // Reads the stored value afresh at each call, so the tests can poll it. A child with nothing
    // stored yet is given 0.35.
    float Speed() const { return progress().GetSetting(ProgressID::AdaptiveReadingSpeed, 0.35f); }
};

TEST_F(FlashingTextTest, TheTextShowsAfterTheCountdownThenTheNumberedAnswersAndTheSpeedFollowsTheAnswers) {
    LaunchLevel("Fluency:Flashing text");
    // The countdown, then half a second, then the text for its time; meanwhile no answer is on show.
    WaitUntil([&] { return text().trialPanel->ActiveSelf(); }, "the card");
    EXPECT_FALSE(text().trialText->Enabled());
    WaitUntil([&] { return text().trialText->Enabled(); }, "the text");
    EXPECT_EQ(text().trialText->text, "Kissa istuu puussa.");
    EXPECT_FALSE(text().dialogContainer->ActiveSelf());
    harness.SaveScreenshot("flashingtext-reading");
    // The text has 19 characters, counting both spaces and the full stop, and 3 words.
    EXPECT_NEAR(text().textShowTime, ReadingSpeedAjuster().GetValue(19, 3), 1e-5);

    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(text().trialPanel->ActiveSelf());
    EXPECT_EQ(text().dialogueText->text, "Missä kissa istuu?");
    std::vector<int> numbers;
    // The numbers are gathered in the order in which the rows are shown, so the comparison checks
    // the order as well as the values.
    for (const Ref<BaseTrialObject>& row : game().ShownTrialObjects())
        numbers.push_back(row.As<DialogueTrialObject>()->answerNumber);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    ExpectTidyScreen(Vec2(1280, 720), "the answers");
    harness.SaveScreenshot("flashingtext-answers");

    // Kept as the base for both changes. From 0.35, a right answer gives 0.375 and the wrong one
    // after it 0.325: a mistake costs twice what a success earns.
    const float before = Speed();
    ASSERT_TRUE(Answer(true));
    WaitUntil([&] { return Speed() != before; }, "the speed to rise", 10);
    EXPECT_NEAR(Speed(), before + 0.025f, 1e-5);
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_TRUE(Answer(false));
    // The limit lies between the two values. After the rise the speed is 0.025 above the base, so
    // this can't be met until the fall has been stored.
    WaitUntil([&] { return Speed() < before + 0.02f; }, "the speed to fall", 10);
    EXPECT_NEAR(Speed(), before + 0.025f - 0.05f, 1e-5);
    PlayToTheEnd();
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(4);
    harness.SaveScreenshot("flashingtext-end");
    EXPECT_EQ(game().correctTrialsInLevel(), 5);
    LeaveLevelAndItsScreens();
}

TEST_F(FlashingTextTest, AFixedSpeedIsUsedAndNeverChangesTheChildsAndPicturesAnswerTheImageKind) {
    // The rows of the group have different parts: the PREVIEW row is the text to read, the MODEL
    // row is the question, and the other two are answers with pictures. This template shows its
    // picture panel in place of the dialog.
    StartLevelText("template: FlashingTextGameImages\nmoduleParams: ReadingSpeedValue=0\ncontent:\n"
                   "group:\napple itemType=\"PREVIEW\"\nWhich one? itemType=\"MODEL\"\n"
                   "apple image=\"emoji/red-apple\" target=\"true\"\nbear image=\"emoji/teddy-bear\"\n");
    EXPECT_TRUE(text().imageSelection->ActiveSelf());
    EXPECT_FALSE(text().dialogContainer->ActiveSelf());
    EXPECT_EQ(text().imageText->text, "Which one?");
    // A separate adjuster set to the same fixed value works out the expected time, so the test
    // doesn't repeat the formula. One letter would come out shorter than half a second and is
    // raised to it.
    ReadingSpeedAjuster slowest;
    slowest.SetFixedValue(0);
    EXPECT_FLOAT_EQ(text().textShowTime, slowest.GetValue(5, 1)) << "five letters and a word at the slowest";
    EXPECT_FLOAT_EQ(slowest.GetValue(1, 1), 0.5f) << "never under half a second";
    harness.SaveScreenshot("flashingtext-pictures");
    // A wrong answer would otherwise take 0.05 from the stored speed, so it shows best that a
    // fixed speed leaves it alone.
    Play("W");
    EXPECT_FLOAT_EQ(Speed(), 0.35f) << "a fixed speed leaves the child's alone";
    LeaveLevelAndItsScreens();
}

TEST(FlashingTextWords, AreRunsOfCharactersBetweenWhiteSpace) {
    // Leading, trailing and mixed white space must not add empty words, and the letters outside
    // ASCII in the last case must not split one.
    EXPECT_EQ(FlashingTextGame::GetWordCount("  The cat\tsat \n"), 3);
    EXPECT_EQ(FlashingTextGame::GetWordCount("   "), 0);
    EXPECT_EQ(FlashingTextGame::GetWordCount(""), 0);
    EXPECT_EQ(FlashingTextGame::GetWordCount("Äiti lukee."), 2);
}

TEST_F(FlashingTextTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("FlashingTextGame");
    ASSERT_TRUE(WaitForAnswers());
    // Guards against the scene starting its test level twice.
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

// The parameter carries the edition as well as the size, since the layout has to hold for both.
class FlashingTextAspect : public FlashingTextTest, public testing::WithParamInterface<ScreenShape> {
protected:
    FlashingTextAspect() : FlashingTextTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(FlashingTextAspect, TheCardAndTheDialogAreTidy) {
    const std::string size = GetParam().name;
    // The two editions have the same kind of level under different course names.
    LaunchLevel(GetParam().edition == GameID::Pimora ? "Fluency:Flashing text" : "Reading on:Flashing text");
    // The child looks on from beside the panels, never from under them.
    const auto expectFigureInSight = [&](const Ref<SceneObject>& panel) {
        const std::optional<Rect> figure = game().CharacterOnScreen();
        ASSERT_TRUE(figure);
        const Rect box = ScreenRectOf(*panel->GetComponent<RectTransform>());
        const Rect shared = box.Intersection(*figure);
        // An overlap needs both a width and a height, so a panel that just touches the figure's
        // edge is accepted.
        EXPECT_FALSE(shared.width > 0 && shared.height > 0) << panel->name;
        EXPECT_GE(box.x, 0) << panel->name;
        EXPECT_LE(box.Max().x, static_cast<float>(GetParam().width)) << panel->name;
    };
    // The card is measured as soon as its text is up, because it is on show for a short time and
    // is hidden before the answers come.
    WaitUntil([&] { return text().trialText->Enabled() && text().trialPanel->ActiveInHierarchy(); }, "the text");
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), "the text");
    expectFigureInSight(text().trialPanel);
    harness.SaveScreenshot("flashingtext-" + size + "-reading");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5); // the rows have dealt
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), "the answers");
    expectFigureInSight(text().dialogContainer);
    const Rect dialog = ScreenRectOf(*text().dialogContainer->GetComponent<RectTransform>());
    for (const Ref<BaseTrialObject>& row : game().ShownTrialObjects()) {
        const Rect box = ScreenRectOf(*row->GetComponent<RectTransform>());
        // Only the left and right edges are compared, so this catches a row wider than its dialog
        // and not one that runs out at the top or bottom.
        EXPECT_TRUE(box.x >= dialog.x && box.Max().x <= dialog.Max().x) << row->text->text << " leaves the dialog";
    }
    for (const Ref<BaseTrialObject>& row : game().ShownTrialObjects())
        EXPECT_GE(CapitalShare(*row->text), 0.06f) << row->text->text;
    harness.SaveScreenshot("flashingtext-" + size + "-answers");
    PlayToTheEnd();
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, FlashingTextAspect, EveryEditionAndShape(), ShapeName);

// Runs the same helpers in the other edition, whose course has its own level.
class FlashingTextEnglish : public FlashingTextTest {
protected:
    FlashingTextEnglish() : FlashingTextTest(GameID::WendraLearnEditable) {}
};

TEST_F(FlashingTextEnglish, TheCourseLevelIsPlayedWithRightAndWrongAnswersToItsEnd) {
    StartLevel("Reading on:Flashing text");
    // Six letters, four of them R, which is the count of right trials expected below. No answers
    // may come after the sixth, so the level has exactly as many trials as letters.
    Play("RWRRWR");
    EXPECT_FALSE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 4);
    LeaveLevelAndItsScreens();
}

}
}
