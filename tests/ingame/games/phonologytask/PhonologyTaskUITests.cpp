/*
 * Plays levels of the phonology task with simulated clicks and checks which button is lit, what is
 * heard and what result is recorded. The fixture splits the task's item objects into previews,
 * which sound the words, and answers, and the tests click whichever kind they need. The order of
 * calls matters: a level is started, its stimuli may be watched, and WaitForAnswers comes before a
 * click that is meant to count. The last tests run the board on other screens and measure memory
 * over repeated levels.
 */
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "ingame/games/phonologytask/PhonologyTaskUI.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

constexpr const char* FINNISH_LEVEL = "Practice:Same or different";
constexpr const char* ENGLISH_LEVEL = "First sounds:Same or different";

class PhonologyTaskTest : public GameFixture {
protected:
    explicit PhonologyTaskTest(GameID id = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    PhonologyTaskUI& task() const { return game<PhonologyTaskUI>(); }

    /// The answer buttons of the trial, or its previews.
    std::vector<Ref<UITrialObject>> Buttons(bool previews) const {
        // The list is built afresh on each call and skips null entries and objects without an
        // item. An index into it is therefore a place among the previews or among the answers, not
        // a place in itemObjects.
        std::vector<Ref<UITrialObject>> found;
        for (const Ref<UITrialObject>& button : task().itemObjects)
            if (button && button->Item() && (button->Item()->itemType == ItemType::PREVIEW) == previews)
                found.push_back(button);
        return found;
    }

    // Returns null when no answer has the wanted target flag. Callers dereference the result at
    // once, so use it only where the trial holds an answer of that kind.
    Ref<UITrialObject> AnswerOfKind(bool right) const {
        for (const Ref<UITrialObject>& button : Buttons(false))
            if (button->IsTarget() == right) return button;
        return nullptr;
    }

    /// The place of the preview that is lit, frame by frame while the stimuli are heard; repeats left out.
    std::vector<int> WatchTheStimuli() {
        std::vector<int> seen;
        // The loop below ends as soon as trialSequencePlaying is false, so without this wait a
        // call made too early would return an empty list.
        WaitUntil([&] { return task().trialSequencePlaying && game().levelAnimPlaying(); }, "the stimuli", 20);
        // The buttons are read before each step, so the first frame of the sequence counts too. A
        // place is stored only when it differs from the last one stored: frames lit 0, 0, 0, 1, 1
        // give {0, 1}, while 0, 1, 0 would give {0, 1, 0}.
        while (task().trialSequencePlaying) {
            const auto previews = Buttons(true);
            for (size_t place = 0; place < previews.size(); ++place)
                if (previews[place]->selectable->colors.normal == Color::WHITE &&
                    (seen.empty() || seen.back() != int(place)))
                    seen.push_back(int(place));
            harness.Step();
        }
        return seen;
    }
};

TEST_F(PhonologyTaskTest, BothWordsAreHeardLitInTurnAndAWrongAnswerLeavesTheTrialOpenUntilTheRightOne) {
    LaunchLevel(FINNISH_LEVEL);
    EXPECT_EQ(WatchTheStimuli(), (std::vector<int>{0, 1}));
    harness.SaveScreenshot("phonologytask-heard");
    ASSERT_TRUE(WaitForAnswers());
    for (const auto& preview : Buttons(true)) {
        EXPECT_TRUE(preview->selectable->interactable) << "the words may be heard again";
        // White is the colour WatchTheStimuli takes for lit, so once the sequence is over each
        // preview must be back at the task's own normal colour.
        EXPECT_EQ(preview->selectable->colors.normal, task().previewButtonColors.normal);
    }
    ASSERT_EQ(Buttons(false).size(), 2u);
    harness.SaveScreenshot("phonologytask-answers");
    ExpectTidyScreen(Vec2(1280, 720), "the answers");

    // A tap on a word plays it again and answers nothing.
    harness.Click(Buttons(true)[0]->sceneObject);
    EXPECT_TRUE(game().levelAnimPlaying());
    // The tap must leave the result undetermined, or the wrong answer further down would not be
    // the first one given.
    EXPECT_EQ(game().trialResult(), TrialResult::Undetermined);
    WaitUntil([&] { return !game().levelAnimPlaying(); }, "the word again", 10);

    // Under DisableAnswer a wrong answer leaves the trial open.
    harness.Click(AnswerOfKind(false)->sceneObject);
    harness.Run(0.3);
    // Result and state are checked apart: the result already says Wrong while the state stays
    // Active, which is what lets the right answer be given afterwards.
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    EXPECT_EQ(trial().trialState(), TrialState::Active);
    harness.SaveScreenshot("phonologytask-wrong");
    // The second click has to count as an answer, so it waits until the trial's items are
    // clickable again.
    WaitUntil([&] { return trial().ItemsClickableStatus; }, "the answers to take taps again", 10);
    harness.Click(AnswerOfKind(true)->sceneObject);
    harness.Run(0.3);
    EXPECT_NE(trial().trialState(), TrialState::Active);

    // The first trial was finished above, so this loop answers the other seven of the level's
    // eight, each right at once.
    for (int trialNumber = 1; trialNumber < 8; ++trialNumber) {
        ASSERT_TRUE(WaitForAnswers());
        harness.Click(AnswerOfKind(true)->sceneObject);
    }
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 60);
    harness.Run(3);
    harness.SaveScreenshot("phonologytask-end");
    // Eight trials were played, but the first one had a wrong answer before its right one and does
    // not count as correct: 8 - 1 = 7.
    EXPECT_EQ(game().correctTrialsInLevel(), 7);
    LeaveLevelAndItsScreens();
}

TEST_F(PhonologyTaskTest, TheOddOneOutIsFramedHeardAgainAndGivenWithTheDoneButton) {
    // Every item here is a PREVIEW and the target is one of them, so Buttons(false) is empty and
    // AnswerOfKind cannot find the odd word. It is looked up among the previews by its target flag
    // below.
    StartLevelText(
        "template: SelectOddOneOut\ncontent:\ngroup:\n"
        "kala text=\"\" image=\"games/phonologytask/speaker\" itemType=\"PREVIEW\" sound=\"kala\"\n"
        "kala text=\"\" image=\"games/phonologytask/speaker\" itemType=\"PREVIEW\" sound=\"kala\"\n"
        "sika text=\"\" image=\"games/phonologytask/speaker\" itemType=\"PREVIEW\" sound=\"sika\" target=\"true\"\n");
    EXPECT_FALSE(task().trialSequencePlaying);
    ASSERT_TRUE(task().doneButton->sceneObject->ActiveSelf());
    EXPECT_FALSE(task().doneButton->interactable);
    // The handler is called directly because the button is not interactable at this point. This
    // checks that the handler itself ignores a missing selection and does not rely on the button
    // being disabled.
    task().DoneButtonClicked();
    EXPECT_EQ(game().trialResult(), TrialResult::Undetermined) << "no selection, no answer";

    Ref<UITrialObject> odd;
    for (const auto& preview : Buttons(true))
        if (preview->IsTarget()) odd = preview;
    ASSERT_TRUE(odd);
    harness.Click(odd->sceneObject);
    EXPECT_EQ(task().selectedItem, odd);
    EXPECT_TRUE(task().selectionRect->sceneObject->ActiveSelf());
    EXPECT_TRUE(task().doneButton->interactable);
    EXPECT_TRUE(game().trialSoundEngine()->HasQueuedSounds()) << "the picked word is heard again";
    harness.SaveScreenshot("phonologytask-oddoneout");
    harness.Click(task().doneButton->sceneObject);
    harness.Run(0.3);
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
    EXPECT_FALSE(task().selectionRect->sceneObject->ActiveSelf());
    // The level text has a single group, so after its one trial no further answers come.
    EXPECT_FALSE(WaitForAnswers());
    LeaveLevelAndItsScreens();
}

TEST_F(PhonologyTaskTest, PreviewsComeFirstInAnyOrderThenTheAnswersInTheirsAndANameSoundsTheSameEveryTime) {
    // The lines alternate preview, answer, preview, answer. The trial must hold them as preview,
    // preview, x, y: the previews are checked by type alone, as either may come first, and the
    // answers by name, as they keep the order of their lines.
    StartLevelText("template: SameOrDifferent\ncontent:\ngroup:\n"
                   "kala text=\"\" image=\"games/phonologytask/speaker\" itemType=\"PREVIEW\" sound=\"kala\"\n"
                   "x text=\"\" image=\"CORRECT\" target=\"true\"\n"
                   "sika text=\"\" image=\"games/phonologytask/speaker\" itemType=\"PREVIEW\" sound=\"sika\"\n"
                   "y text=\"\" image=\"WRONG\"\n");
    const TrialItems& items = trial().activeTrialItems;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->itemType, ItemType::PREVIEW);
    EXPECT_EQ(items[1]->itemType, ItemType::PREVIEW);
    EXPECT_EQ(items[2]->name, "x");
    EXPECT_EQ(items[3]->name, "y");
    const auto* first = task().GetCachedSounds("kala");
    ASSERT_TRUE(first);
    // GetCachedSounds returns a pointer, so the clips are copied here. Comparing through the
    // pointer after the replay could compare the stored list with itself.
    const std::vector<AudioClipPtr> clips = *first;
    harness.Click(Buttons(true)[0]->sceneObject);
    WaitUntil([&] { return !game().levelAnimPlaying(); }, "the word again", 10);
    EXPECT_EQ(*task().GetCachedSounds("kala"), clips);
    EXPECT_EQ(Buttons(false)[0]->itemImage->sprite, task().correctSprite);
    EXPECT_EQ(Buttons(false)[1]->itemImage->sprite, task().wrongSprite);
    harness.Click(AnswerOfKind(true)->sceneObject);
    EXPECT_FALSE(WaitForAnswers());
    LeaveLevelAndItsScreens();
}

TEST_F(PhonologyTaskTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("PhonologyTaskUI");
    ASSERT_TRUE(WaitForAnswers());
    // No level is launched by the test, so the one logged start comes from the scene itself.
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
}

class PhonologyTaskAspect : public PhonologyTaskTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // Edition and size go to the base constructor, so the game is set up for the parameter's
    // screen before the test body runs.
    PhonologyTaskAspect() : PhonologyTaskTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(PhonologyTaskAspect, TheBoardIsTidyOnEveryScreen) {
    // The level name has to match the edition, since each course has its own name for this task.
    StartLevel(GetParam().edition == GameID::Pimora ? FINNISH_LEVEL : ENGLISH_LEVEL);
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), "the board");
    harness.SaveScreenshot("phonologytask-" + std::string(GetParam().name));
    // At most eight trials are answered, and the loop stops sooner if the level has no more
    // answers to wait for.
    for (int trialNumber = 0; trialNumber < 8 && WaitForAnswers(); ++trialNumber)
        harness.Click(AnswerOfKind(true)->sceneObject);
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, PhonologyTaskAspect, EveryEditionAndShape(), ShapeName);

}
}

namespace WendraGame {
namespace {

TEST_F(PhonologyTaskTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLevel(FINNISH_LEVEL); });
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    // The third level is the baseline, so growth during the first two is not counted. From there
    // to the tenth level the resident memory may rise by less than 4 MiB.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

}
}
