/*
 * Plays dialogue levels in the running game and checks how picks are coloured, when a trial ends
 * and whether the screen stays tidy. The state is read straight from the scene: Rows gathers the
 * active rows afresh on each call, and RowsColoured counts those whose background has one of the
 * behaviour's colours. Colours and rows outlast the right pick, so a test that goes on to the next
 * trial first waits for the book to close or for new answers.
 */
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/text/Label.h"
#include "ingame/games/dialogue/DialogueGame.h"
#include "ingame/items/objects/TextAnswerObjects.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class DialogueTest : public GameFixture {
protected:
    explicit DialogueTest(GameID id = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    DialogueGame& dialogue() const { return game<DialogueGame>(); }
    // Can be used only while a dialogue level is running, as the cast result is dereferenced at
    // once.
    DialogueItemBehaviour& behaviour() const { return *game().itemBehaviour().As<DialogueItemBehaviour>(); }
    TrialState State() const { return game().trialBehaviour()->trialState(); }

    /// The rows of the trial on show, the picked ones among them, from the top.
    std::vector<Ref<DialogueTrialObject>> Rows() const {
        std::vector<Ref<DialogueTrialObject>> rows;
        // Inactive children are left out, and the rest keep the order of the children, on which
        // the check of the answer numbers relies.
        for (const Ref<SceneObject>& child : dialogue().dialogue->FindChild("Rows")->Children())
            if (child->ActiveSelf()) rows.push_back(child->GetComponent<DialogueTrialObject>());
        return rows;
    }

    /// How many rows show the colour.
    int RowsColoured(Color color) const {
        // The colours must match exactly, so a background still on its way to the colour is not
        // counted; the tests run the game for a moment after a pick before they ask.
        return int(std::ranges::count_if(Rows(), [&](const auto& row) { return row->itemBackground->color == color; }));
    }
};

TEST_F(DialogueTest, AWrongRowTurnsRedAndStaysOutWhileTheChildPicksOnUntilTheRightOneTurnsGreen) {
    LaunchLevel("Fluency:Dialogue");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5); // the rows are dealt
    EXPECT_TRUE(dialogue().dialogue->ActiveSelf());
    EXPECT_TRUE(dialogue().dialogueText->text.starts_with("Siili asuu metsän reunassa."))
        << dialogue().dialogueText->text;
    std::vector<int> numbers;
    for (const Ref<DialogueTrialObject>& row : Rows())
        numbers.push_back(row->answerNumber);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    ExpectTidyScreen(Vec2(1280, 720), "the passage");
    harness.SaveScreenshot("dialogue-start");

    ASSERT_TRUE(Answer(false));
    harness.Run(0.3);
    EXPECT_EQ(RowsColoured(behaviour().wrongColor), 1);
    EXPECT_EQ(State(), TrialState::Active) << "a wrong pick leaves the trial going";
    // The colour serves to find the picked row again. The count above has shown that there is one,
    // so this check cannot pass for want of a row.
    for (const Ref<DialogueTrialObject>& row : Rows())
        if (row->itemBackground->color == behaviour().wrongColor) EXPECT_FALSE(row->selectable->interactable);
    ExpectTidyScreen(Vec2(1280, 720), "the wrong pick");
    harness.SaveScreenshot("dialogue-wrong");
    ASSERT_TRUE(Answer(true));
    harness.Run(0.3);
    EXPECT_EQ(RowsColoured(behaviour().correctColor), 1);
    EXPECT_EQ(RowsColoured(behaviour().wrongColor), 1) << "the colours last until the rows go";
    harness.SaveScreenshot("dialogue-right");
    // Without this wait the next look could still meet the old rows and their colours.
    WaitUntil([&] { return !dialogue().dialogue->ActiveSelf(); }, "the book to close", 10);

    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(dialogue().dialogueText->text, "Mitä mehiläiset tekevät?");
    // Neither count can be negative, so a sum of 0 means that the new trial shows neither colour.
    EXPECT_EQ(RowsColoured(behaviour().wrongColor) + RowsColoured(behaviour().correctColor), 0);
    PlayToTheEnd();
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(4);
    harness.SaveScreenshot("dialogue-end");
    EXPECT_EQ(game().correctTrialsInLevel(), 4);
    LeaveLevelAndItsScreens();
}

TEST_F(DialogueTest, WithoutFeedbackAWrongPickKeepsItsColourAndEndsTheTrialAndATrialWithoutTextKeepsTheLast) {
    // The first group has a MODEL item, whose text is shown as the question; the second has only
    // answers. EndNoFeedback makes a wrong pick end the trial, where the level in the test above
    // lets the child pick on.
    StartLevelText("template: DialogueGame\nmoduleParams: TrialWrongFeedback=EndNoFeedback\ncontent:\n"
                   "group:\nWhat do cats say? itemType=\"MODEL\"\nmoo\nmiaow target=\"true\"\n"
                   "group:\nmilk target=\"true\"\nstones\n");
    ASSERT_TRUE(Answer(false));
    harness.Run(0.3);
    EXPECT_EQ(RowsColoured(behaviour().wrongColor), 0);
    EXPECT_NE(State(), TrialState::Active) << "the wrong pick ended the trial";
    ASSERT_TRUE(WaitForAnswers());
    // This is already the second trial, with milk and stones; having no question of its own, it
    // leaves the first one standing.
    EXPECT_EQ(dialogue().dialogueText->text, "What do cats say?");
    ASSERT_TRUE(Answer(true));
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    // Only the pick of milk counts, as the first trial ended on a wrong one.
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    LeaveLevelAndItsScreens();
}

TEST_F(DialogueTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("DialogueGame");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    EXPECT_TRUE(dialogue().dialogueText->text.starts_with("Siili asuu")) << dialogue().dialogueText->text;
    // Switched on only after the checks above, since its answers would move the level on from the
    // passage they read.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

class DialogueAspect : public DialogueTest, public testing::WithParamInterface<ScreenShape> {
protected:
    DialogueAspect() : DialogueTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(DialogueAspect, ThePassageAndItsAnswersAreTidyAndLargeEnough) {
    const Vec2 screen(GetParam().width, GetParam().height);
    // The shipped level goes by another name in the Finnish edition, so the name is chosen by the
    // edition under test.
    LaunchLevel(GetParam().edition == GameID::Pimora ? "Fluency:Dialogue" : "Reading on:Read and pick");
    // The two words only label failures and screenshots; each round plays whichever trial comes
    // next, and the trials left over are played after the loop.
    for (const char* trial : {"passage", "question"}) {
        ASSERT_TRUE(WaitForAnswers());
        harness.Run(0.5);
        ExpectTidyScreen(screen, trial);
        for (const Ref<DialogueTrialObject>& row : Rows())
            EXPECT_GE(CapitalShare(*row->text), 0.06f) << row->text->text;
        harness.SaveScreenshot(fmt::format("dialogue-{}-{}", GetParam().name, trial));
        ASSERT_TRUE(Answer(true));
        WaitUntil([&] { return !dialogue().dialogue->ActiveSelf(); }, "the book to close", 10);
    }
    PlayToTheEnd();
    LeaveLevelAndItsScreens();
}

// Runs the test once for each edition and screen shape, with the shape's name in the name of the
// test.
INSTANTIATE_TEST_SUITE_P(Screens, DialogueAspect, EveryEditionAndShape(), ShapeName);

class DialogueEnglish : public DialogueTest {
protected:
    DialogueEnglish() : DialogueTest(GameID::WendraLearnEditable) {}
};

TEST_F(DialogueEnglish, TheCourseLevelIsPlayedWithRightAndWrongAnswersToItsEnd) {
    LaunchLevel("Reading on:Read and pick");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(dialogue().dialogueText->text.starts_with("Tom has a red ship.")) << dialogue().dialogueText->text;
    // W is a wrong pick and R a right one; the two right picks account for the two correct trials
    // expected below.
    Play("WRWR");
    // A false result is what is wanted here: after the fourth pick no further answers may come.
    EXPECT_FALSE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
    LeaveLevelAndItsScreens();
}

}
}
