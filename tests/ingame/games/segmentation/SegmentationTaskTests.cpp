/*
 * Plays the segmentation game by clicks and drags: a sentence is shown with its words run
 * together, pins go into its gaps, the apply button judges them and the arrow leads on. The
 * fixture's helpers follow that path, from StartSentences through WaitForPins, the pin helpers,
 * Apply and Continue, and PlayTrial joins them into one whole trial. A pin is known by the index
 * of the space it marks or of the letter it follows, and layout, screen points and expected
 * results share that index. The shape suite plays shipped levels, and the last test cuts sentences
 * without a screen.
 */
#include "core/run/Game.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Label.h"
#include "ingame/games/segmentation/SegmentationTask.h"
#include "ingame/games/segmentation/SegmentationText.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class SegmentationTest : public GameFixture {
protected:
    // Tests that name no edition run in Pimora at 1280 by 720; SegmentationShapes passes its own
    // values.
    explicit SegmentationTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    SegmentationTask& task() const { return game<SegmentationTask>(); }
    Label& text() const { return *task().trialText; }
    const TextLayout& layout() const { return text().GetLayout(); }

    /// One level of these sentences, written as content lines.
    void StartSentences(const std::vector<std::string>& sentences, const std::string& moduleParams = "",
                        const std::string& adaptationParams = "") {
        // The parameter lines must stand before "content:", as each line after it is a sentence.
        // With {"The cat sat."}, "" and "tries=1" the text is "template: SegmentationTask",
        // "adaptationParams: tries=1", "content:", "The cat sat.", and the empty moduleParams
        // leaves no line behind.
        std::string lines = "template: SegmentationTask\n";
        if (!moduleParams.empty()) lines += "moduleParams: " + moduleParams + "\n";
        if (!adaptationParams.empty()) lines += "adaptationParams: " + adaptationParams + "\n";
        lines += "content:\n";
        for (const std::string& sentence : sentences)
            lines += sentence + "\n";
        StartLevelText(lines);
        WaitForPins();
    }

    // Also returns when the level has ended, so that a finished level does not hang the wait. A
    // caller that may stand at the end of a level has to ask levelEnded() itself.
    void WaitForPins() {
        WaitUntil([&] { return task().AllowAdjustPins() || game().levelEnded(); }, "pins to place");
        harness.Run(0.2);
    }

    /// Between the character and the next one, on the screen; at a space, between the letters on either side.
    Vec2 GapPoint(int index) const {
        // Works for a letter or a space that has a character after it; at() throws for the last
        // index and for a space at index 0. In "One space!" index 3 is the space, so the point
        // lies between "e" (2) and "s" (4), while index 1 gives the point between "n" (1) and "e"
        // (2).
        const std::vector<TextCharacter>& characters = layout().characters;
        const TextCharacter& left = characters.at(characters.at(index).character == u' ' ? index - 1 : index);
        const TextCharacter& right = characters.at(index + 1);
        // Left's bottom edge and right's top edge are averaged, which puts the point at about half
        // the height of the letters, not on the baseline.
        const Vec2 local((left.BottomRight().x + right.BottomLeft().x) / 2,
                         (left.BottomRight().y + right.TopLeft().y) / 2);
        return text().GetComponent<RectTransform>()->LocalToScreen(local);
    }

    /// A gap between two letters of a word.
    int InsideAWord() const {
        // Takes the first letter that is followed by another letter: 0 in "The cat sat.", but 2 in
        // "A dog can run.", where the "A" is followed by a space. Text without such a pair gives 0
        // as well, so the result means something only for a sentence with a word of two letters or
        // more.
        const std::vector<TextCharacter>& characters = layout().characters;
        for (int i = 0; i + 1 < static_cast<int>(characters.size()); ++i)
            if (Text::IsLetter(characters[i].character) && Text::IsLetter(characters[i + 1].character)) return i;
        return 0;
    }

    /// The spaces that need a pin: not those at which a line wraps.
    std::vector<int> SpaceIndices() const {
        // Counted in UTF-16 units to agree with the layout's character indices; in UTF-8 an "ä"
        // takes two bytes and would shift every space after it. A written line break is not u' ',
        // so it is left out without the help of the line check.
        const std::u16string shown = Text::ToUtf16(task().originalStr());
        std::vector<int> spaces;
        for (int i = 0; i < static_cast<int>(shown.size()); ++i)
            if (shown[i] == u' ' && std::ranges::none_of(layout().lines, [&](const TextLine& line) {
                    return line.lastCharacterIndex == i;
                }))
                spaces.push_back(i);
        return spaces;
    }

    // The assertion leaves only this helper when the tray is empty; the calling test goes on, with
    // the failure recorded. The run after the drag lets the pin settle before the next step reads
    // UsedPins() or TrayPins().
    void DragFirstTrayPinTo(Vec2 point) {
        const std::vector<Ref<Pin>> tray = task().TrayPins();
        ASSERT_FALSE(tray.empty());
        harness.Drag(harness.ScreenPointOf(tray.front()->sceneObject), point, 14);
        harness.Run(0.4);
    }

    // Sends a pin from the tray to the gap without naming one. The run is longer than after a
    // drag, since a tapped pin still has its way to go when the click is over.
    void TapGap(Vec2 point) {
        harness.Click(point);
        harness.Run(0.6);
    }

    // Both halves count: a button can be on the screen and enabled, and still refuse clicks
    // because it is not interactable.
    static bool Usable(const Ref<Button>& button) { return button->IsActiveAndEnabled() && button->IsInteractable(); }
    bool ApplyUsable() const { return Usable(task().applyButton); }

    // Needs every pin out of the tray, as the button stays unusable until then. A sentence that
    // needs no pin can be applied at once.
    void Apply() {
        ASSERT_TRUE(ApplyUsable());
        harness.Click(task().applyButton->sceneObject);
        harness.Run(0.2);
    }

    // The arrow comes some time after the answer is judged, so it is waited for and not just
    // clicked.
    void Continue() {
        WaitUntil([&] { return Usable(task().continueFinishingButton); }, "the arrow");
        harness.Click(task().continueFinishingButton->sceneObject);
    }

    /// Puts a pin into every space of the sentence, by drag and tap in turn, and applies them. With `wrong`, one pin
    /// goes inside the first word instead.
    void PlayTrial(bool wrong) {
        // Read before anything is played, because the change of this number is what tells that the
        // next trial has come.
        const int number = game().trialNumber();
        std::vector<int> spaces = SpaceIndices();
        bool drag = true;
        if (wrong && !spaces.empty()) {
            // One space is given up for the misplaced pin, so the number of pins used stays the
            // same and the apply button still becomes usable. In "A dog can run." the spaces 1, 5
            // and 9 become 1 and 5, and the third pin goes to 2, inside "dog". A sentence without
            // spaces is played right even when `wrong` is set.
            spaces.pop_back();
            DragFirstTrayPinTo(GapPoint(InsideAWord()));
            // The misplaced pin was dragged, so the next one is tapped and the two ways keep
            // taking turns.
            drag = false;
        }
        for (const int space : spaces) {
            if (std::ranges::find_if(task().UsedPins(), [&](const Ref<Pin>& pin) { return pin->pinIndex == space; }) !=
                task().UsedPins().end())
                continue;
            if (drag)
                DragFirstTrayPinTo(GapPoint(space));
            else
                TapGap(GapPoint(space));
            drag = !drag;
        }
        harness.Run(0.5);
        Apply();
        Continue();
        WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next trial");
        if (!game().levelEnded()) WaitForPins();
    }
};

TEST_F(SegmentationTest, ASentenceOnTwoLinesIsCutByDraggedAndTappedPinsAndTheSpacesOpen) {
    // The backslash and the "n" reach the level as two characters, which the game turns into a
    // line break. A real line break here would split the content into two sentences.
    StartSentences({"Just a sentence\\non two lines.", "One space!"});
    harness.SaveScreenshot("segmentation-start");
    EXPECT_EQ(task().originalStr(), "Just a sentence\non two lines.");
    EXPECT_EQ(task().availablePins(), 4);
    EXPECT_EQ(task().TrayPins().size(), 4u);
    // Run together: the first letter of a word starts where the space before it starts.
    const TextCharacter& space = layout().characters[4];
    EXPECT_NEAR(layout().characters[5].origin, space.origin, 0.5f);
    EXPECT_FALSE(ApplyUsable());

    const std::vector<int> spaces = SpaceIndices();
    // "Just" fills 0 to 3, so the first space is 4; "a" is 5 and the next space 6. The break after
    // "sentence" is 15 and needs no pin, and the second line starts at 16, which puts its spaces
    // at 18 and 22.
    ASSERT_EQ(spaces, (std::vector<int>{4, 6, 18, 22}));
    DragFirstTrayPinTo(GapPoint(4));
    TapGap(GapPoint(6));
    harness.SaveScreenshot("segmentation-middle");
    DragFirstTrayPinTo(GapPoint(18));
    // Three of the four pins are placed: the button waits for the last one and does not judge a
    // part of the answer.
    EXPECT_FALSE(ApplyUsable());
    TapGap(GapPoint(22));
    EXPECT_EQ(task().UsedPins().size(), 4u);
    EXPECT_TRUE(ApplyUsable());

    std::string formed;
    // Added before Apply, since the event is raised while the answer is being judged. The handler
    // writes to a local of this test and stays in place, so the text is checked before the second
    // sentence is applied.
    game().itemEvents().TrialSelectedEvent.Add([&](std::string sentence, bool) { formed = sentence; });
    Apply();
    EXPECT_EQ(formed, "Just a sentence on two lines.");
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
    // The words move apart over time, so the spacing is read after a run. Zero is the plain
    // spacing of the open sentence.
    harness.Run(1.4);
    EXPECT_EQ(text().wordSpacing, 0);
    harness.SaveScreenshot("segmentation-opened");
    Continue();
    WaitForPins();
    EXPECT_EQ(task().availablePins(), 1);
    PlayTrial(false);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(4);
    harness.SaveScreenshot("segmentation-summary");
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    LeaveLevel();
}

/// The instructions speak of the sentence, the pins and the tick: the child sees them all while they are said, and no
/// pin moves before they end.
TEST_F(SegmentationTest, TheShippedLevelsInstructionsAreHeardOverTheFirstSentenceAndItsPins) {
    LaunchLevel("Fluency:Words apart");
    WaitUntil([&] { return game().playingLevelInstructions(); }, "the instructions");
    harness.Run(2);
    // Asserted again after the run: if the instructions had ended by now, the checks below would
    // say nothing about what is seen and refused during them.
    ASSERT_TRUE(game().playingLevelInstructions());
    EXPECT_TRUE(task().levelCanvas->ActiveInHierarchy());
    EXPECT_EQ(task().originalStr(), "Koira juoksee.");
    EXPECT_EQ(task().TrayPins().size(), 1u);
    EXPECT_TRUE(task().applyButton->IsActiveAndEnabled());
    harness.SaveScreenshot("segmentation-instructions");

    TapGap(GapPoint(SpaceIndices().front()));
    EXPECT_EQ(task().TrayPins().size(), 1u) << "a tap while the instructions are said moves no pin";
    WaitForPins();
    EXPECT_FALSE(game().playingLevelInstructions());
    // The same tap as before now moves the pin, which shows that the instructions held it back
    // earlier and not a badly aimed point.
    TapGap(GapPoint(SpaceIndices().front()));
    EXPECT_TRUE(task().TrayPins().empty());
    Apply();
    Continue();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(SegmentationTest, OnlyGapsBetweenLettersTakePinsAndAGapHoldsOnePin) {
    StartSentences({"One space!"});
    ASSERT_EQ(task().availablePins(), 1);
    // Turns a screen point into the gap it would give a pin, or -1 for none, so that gaps can be
    // compared as plain numbers without moving a pin.
    const auto gapAt = [&](Vec2 screen) {
        // The second argument is the index at which the asking pin already sits; -1 stands for a
        // pin that is in no gap.
        const auto gap = task().HandlePinPosition(task().ScreenToWorld(screen), -1);
        return gap ? gap->newPinIndex : -1;
    };
    EXPECT_EQ(gapAt(GapPoint(0)), 0);  // O|ne
    EXPECT_EQ(gapAt(GapPoint(1)), 1);  // On|e
    EXPECT_EQ(gapAt(GapPoint(3)), 3);  // One| space
    EXPECT_EQ(gapAt(GapPoint(6)), 6);  // spa|ce
    EXPECT_EQ(gapAt(GapPoint(8)), -1); // never before the "!", the last character
    const Vec2 farLeft = harness.ScreenPointOf(text().sceneObject) - Vec2(1000, 0);
    EXPECT_EQ(gapAt(farLeft), -1);

    // A gap with a pin is refused to another pin, but not to the pin itself.
    TapGap(GapPoint(3));
    ASSERT_EQ(task().UsedPins().size(), 1u);
    EXPECT_FALSE(task().HandlePinPosition(task().ScreenToWorld(GapPoint(3)), -1));
    EXPECT_TRUE(task().HandlePinPosition(task().ScreenToWorld(GapPoint(3)), 3));
    // Tapped, a placed pin flies back to the tray.
    harness.Click(task().UsedPins().front()->sceneObject);
    harness.Run(0.8);
    EXPECT_TRUE(task().UsedPins().empty());
    EXPECT_EQ(task().TrayPins().size(), 1u);
    EXPECT_FALSE(ApplyUsable());
}

TEST_F(SegmentationTest, PinsAreCountedPerLineAndAOneWordSentenceNeedsNone) {
    // `spaces` counts all spaces of the sentence, wrapped or not. Where the lines wrap depends on
    // the layout, so the test works out the number of pins from it instead of listing it.
    struct Case {
        const char* sentence;
        int spaces;
    };
    // A line that wraps ends in a space, and the end of the line stands for it.
    const Case cases[] = {
        {"Hello!", 0},
        {"Mark the spaces with the pins!", 5},
        {"This is a quite long sentence which should result in several lines of text.", 13},
        {"I see a cat and a dog and a hen and a pig and a cow and a fox.", 18},
    };
    std::vector<std::string> sentences;
    for (const Case& c : cases)
        sentences.emplace_back(c.sentence);
    StartSentences(sentences);
    for (const Case& c : cases) {
        // The cases are walked in step with the level's trials. A sentence out of order stops the
        // test here, before its numbers are held against the wrong case.
        ASSERT_EQ(task().originalStr(), c.sentence);
        const int wraps = static_cast<int>(layout().lines.size()) - 1;
        const int pins = task().availablePins();
        EXPECT_EQ(pins, c.spaces - wraps) << c.sentence;
        EXPECT_EQ(static_cast<int>(SpaceIndices().size()), pins);
        // The tray's grid changes at 12 pins: up to 11 its constraint count is 1, from 12 on it is
        // 2.
        EXPECT_EQ(task().pinContainer->GetComponent<GridLayoutGroup>()->constraintCount, pins < 12 ? 1 : 2);
        // "Hello!" needs no pins, so its button is usable from the start; for the other sentences
        // the tray is still full here.
        EXPECT_EQ(ApplyUsable(), pins == 0);
        if (c.spaces > 12) {
            EXPECT_GT(wraps, 0);
            harness.SaveScreenshot(fmt::format("segmentation-long-{}", pins));
        }
        PlayTrial(false);
    }
    EXPECT_EQ(game().correctTrialsInLevel(), 4);
}

TEST_F(SegmentationTest, WrongPinsFlyBackAndRightOnesAreRestoredOnlyForTheSameSentence) {
    // Without repeats a missed sentence is not given again: another one follows.
    StartSentences({"The cat sat.", "A dog can run."}, "", "repeatWrongTrials=false");
    // The sentence has its spaces at 3 and 7, so it gets two pins. The one at 0 splits "The" and
    // is wrong, the one at 3 is right, and both have to be placed before Apply.
    DragFirstTrayPinTo(GapPoint(0)); // T|he
    DragFirstTrayPinTo(GapPoint(3));
    Apply();
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    // Gives the wrong pin time to leave its gap. Only the pin at 3 is left in the sentence, and
    // the one from 0 is in the tray again.
    harness.Run(1);
    EXPECT_EQ(task().UsedPins().size(), 1u);
    EXPECT_EQ(task().UsedPins().front()->pinIndex, 3);
    EXPECT_EQ(task().TrayPins().size(), 1u);
    harness.SaveScreenshot("segmentation-wrong");
    Continue();
    WaitForPins();
    // Another sentence: every pin is in the tray.
    EXPECT_EQ(task().originalStr(), "A dog can run.");
    EXPECT_TRUE(task().UsedPins().empty());
    EXPECT_EQ(task().TrayPins().size(), 3u);
    PlayTrial(false);
    // Two trials end the level: without repeats the missed first sentence does not come back.
    EXPECT_TRUE(game().levelEnded());
}

/// A sentence whose tries are spent is shown once more with its spaces open, as practice that counts for nothing.
TEST_F(SegmentationTest, AfterTheLastTryTheSentenceIsShownWithItsSpacesOpenAndTheLevelGoesOn) {
    StartSentences({"The cat sat.", "A dog can run."}, "", "tries=1");
    // The practice shows the same sentence again, so the text cannot tell the two trials apart and
    // the trial number has to.
    const int first = game().trialNumber();
    DragFirstTrayPinTo(GapPoint(InsideAWord()));
    DragFirstTrayPinTo(GapPoint(SpaceIndices().front()));
    Apply();
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    Continue();
    WaitUntil([&] { return game().trialNumber() != first; }, "the practice");
    EXPECT_EQ(task().originalStr(), "The cat sat.");
    EXPECT_TRUE(game().activeTrial()->practiceTrial);
    EXPECT_TRUE(game().activeTrial()->highLightCorrect);
    // No pin can be moved in the practice, which is why WaitForPins is of no use until the next
    // sentence.
    EXPECT_FALSE(task().AllowAdjustPins());
    const float runTogether = text().wordSpacing;
    harness.Run(1.5);
    EXPECT_GT(text().wordSpacing, runTogether) << "the spaces open by themselves";
    harness.SaveScreenshot("segmentation-practice");
    WaitUntil(
        [&] {
            // The condition itself clicks the arrow when it becomes usable, since the practice has
            // to be left before pins can be placed again. The wait ends with the second sentence.
            if (Usable(task().continueFinishingButton)) harness.Click(task().continueFinishingButton->sceneObject);
            return task().AllowAdjustPins();
        },
        "the next sentence");
    harness.Run(0.2);
    EXPECT_EQ(task().originalStr(), "A dog can run.");
    PlayTrial(false);
    EXPECT_TRUE(game().levelEnded());
    // Three trials were shown but two are counted: the miss and the right answer. The practice
    // adds to neither number.
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
}

TEST_F(SegmentationTest, TheSameSentenceRightAfterAWrongAnswerGetsItsRightPinsBackFixed) {
    StartSentences({"The cat sat."});
    DragFirstTrayPinTo(GapPoint(0));
    // Index 7 is the space between "cat" and "sat" and is right; the pin at 0 is not. After the
    // repeat starts, 7 is back in its gap and one pin waits in the tray for 3.
    DragFirstTrayPinTo(GapPoint(7));
    Apply();
    Continue();
    WaitForPins();
    ASSERT_EQ(task().UsedPins().size(), 1u);
    EXPECT_EQ(task().UsedPins().front()->pinIndex, 7);
    EXPECT_EQ(task().TrayPins().size(), 1u);
    // It takes no input: neither a tap nor the robot moves it.
    const Ref<Pin> restored = task().UsedPins().front();
    EXPECT_FALSE(restored->TakesInput());
    harness.Click(restored->sceneObject);
    harness.Run(0.6);
    EXPECT_EQ(task().UsedPins().size(), 1u);
    // The restored pin alone does not make an answer: the tray still holds the pin for the space
    // at 3.
    EXPECT_FALSE(ApplyUsable());
    TapGap(GapPoint(3));
    Apply();
    // The result belongs to the trial and not to the sentence, so the repeat counts as right on
    // the first try in spite of the miss before it.
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
}

/// Whatever ends the trial, the arrow comes, so that the next trial can begin.
TEST_F(SegmentationTest, TheArrowComesAfterARightAnswerWithoutFeedbackAndAfterATimeOut) {
    // Module parameters are divided by " | " on their one line. The time-out holds for both
    // trials, so PlayTrial has to finish the first sentence within it.
    StartSentences({"The cat sat.", "A dog can run."}, "TrialCorrectFeedback=NoFeedback | TrialTimeOut=6",
                   "repeatWrongTrials=false");
    PlayTrial(false);
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    // The second trial runs out of time with no pin placed.
    WaitUntil([&] { return Usable(task().continueFinishingButton); }, "the arrow after the time-out", 20);
    EXPECT_FALSE(task().AllowAdjustPins());
    // After a time-out the apply button is gone, not just disabled, so a late answer cannot be
    // given.
    EXPECT_FALSE(task().applyButton->sceneObject->ActiveSelf());
    Continue();
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 30);
}

TEST_F(SegmentationTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("SegmentationTask");
    // Switched on after the scene has started; from here on the test gives no input and only
    // waits.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    EXPECT_GT(game().correctTrialsInLevel(), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(SegmentationTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] {
        StartSentences({"The cat sat.", "A dog can run."});
        while (!game().levelEnded())
            PlayTrial(false);
    });
    // Compared with the second reading and not the first, so that what is loaded once at the start
    // does not count as growth.
    EXPECT_LT(resident.back() - resident.at(1), 24);
}

class SegmentationShapes : public SegmentationTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // GetParam() is static and its value is set before the fixture is built, so it can be used for
    // the first base class although the parameter interface is constructed after it.
    SegmentationShapes() : SegmentationTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

/// The shipped level of each course is played to its end on every shape of screen, with the sentence large,
/// readable and whole.
TEST_P(SegmentationShapes, TheShippedLevelIsPlayedWithTheSentenceReadable) {
    const bool finnish = GetParam().edition == GameID::Pimora;
    StartLevel(finnish ? "Fluency:Words apart" : "Reading on:Words apart");
    WaitForPins();
    const std::string name = std::string("segmentation-") + GetParam().name;
    harness.SaveScreenshot(name + "-start");
    int trial = 0;
    while (!game().levelEnded()) {
        // Checked before each trial is played, while the sentence is still run together and the
        // pins are in the tray.
        EXPECT_GE(CapitalShare(text()), 0.06f) << task().originalStr();
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), task().originalStr());
        if (trial == 3) harness.SaveScreenshot(name + "-middle");
        // The second trial is answered wrong on purpose, so that the flight back of the pins and
        // what follows it are played on every shape too.
        PlayTrial(trial == 1);
        ++trial;
    }
    // The Finnish course sums the level up; the English one goes straight on.
    if (finnish) WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(finnish ? 3 : 0.3);
    harness.SaveScreenshot(name + "-end");
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SegmentationShapes, EveryEditionAndShape(), ShapeName);

}
}

namespace WendraGame {
namespace {

/// The formed sentence needs only where the lines end: a line's last space, at which it wrapped, is a space between
/// words, and a pin at a space makes it one.
TEST(SegmentationTextTest, PinsCutTheSentenceAndWrappedLinesEndInASpace) {
    struct Case {
        const char* shown;
        std::vector<int> lineEnds;
        std::vector<int> pins;
        const char* formed;
    };
    // With pins 4 and 6 the spaces at 18 and 22 have none and vanish, which gives "ontwolines.",
    // while the line end at 15 still becomes a space. In "One space!" a pin at 1 adds a space
    // after "On", and the real space at 3 is dropped: "On espace!".
    const Case cases[] = {
        {"Just a sentence\non two lines.", {15, 28}, {4, 6, 18, 22}, "Just a sentence on two lines."},
        {"Just a sentence\non two lines.", {15, 28}, {4, 6}, "Just a sentence ontwolines."},
        {"The cat sat on", {7, 13}, {3, 11}, "The cat sat on"},
        {"One space!", {9}, {1}, "On espace!"},
        {"One space!", {9}, {3}, "One space!"},
        {"Hello!", {5}, {}, "Hello!"},
    };
    for (const Case& c : cases) {
        TextLayout layout;
        int first = 0;
        for (const int end : c.lineEnds) {
            layout.lines.push_back({.firstCharacterIndex = first, .lastCharacterIndex = end});
            first = end + 1;
        }
        EXPECT_EQ(SegmentationText::FormedSentence(c.shown, layout, c.pins), c.formed) << c.shown;
    }
    // Spaces around the written sentence are cut off and the written "\n" becomes a real line
    // break; the model answer then has a space in its place.
    EXPECT_EQ(SegmentationText::ShownSentence("  Just a sentence\\non two lines. "), "Just a sentence\non two lines.");
    EXPECT_EQ(SegmentationText::ModelAnswer("Just a sentence\non two lines."), "Just a sentence on two lines.");
}

}
}
