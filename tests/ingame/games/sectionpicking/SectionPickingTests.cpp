/*
 * Plays a game in which the words that do not belong in a sentence are crossed out, and checks
 * picking, judging, the corrected sentence and its drawing. An asterisk after a word in the level
 * text marks it as one to pick, and words are addressed by index from 0. A trial goes from picks
 * to the apply button; a wrong try clears the picks and leaves the trial open, a right one shows
 * the sentence without the marked words and brings the arrow to the next. Picking the same word
 * twice takes it back, so the helpers depend on which picks are already there.
 */
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/StillGraphics.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Label.h"
#include "ingame/games/sectionpicking/SectionPicking.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class SectionPickingTest : public GameFixture {
protected:
    explicit SectionPickingTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    SectionPicking& picking() const { return game<SectionPicking>(); }
    Label& text() const { return *picking().trialText; }

    // Returns once the first sentence can be picked, so a test that looks at the time before that,
    // as during instructions, has to launch its level another way.
    void StartSentences(const std::vector<std::string>& sentences, const std::string& moduleParams = "") {
        std::string lines = "template: SectionPicking\n";
        if (!moduleParams.empty()) lines += "moduleParams: " + moduleParams + "\n";
        lines += "content:\n";
        for (const std::string& sentence : sentences)
            lines += sentence + "\n";
        StartLevelText(lines);
        WaitForPicking();
    }

    void WaitForPicking() {
        // The end of the level ends the wait too, since no sentence follows the last one. Callers
        // that go on playing have to ask which of the two happened.
        WaitUntil([&] { return picking().sectionPickHandler->Enabled() || game().levelEnded(); }, "a sentence");
        harness.Run(0.2);
    }

    // A button can be shown and still refuse presses, so both conditions are needed.
    static bool Usable(const Ref<Button>& button) { return button->IsActiveAndEnabled() && button->IsInteractable(); }

    // Clicks the middle of the word as it is laid out now. This toggles: a second pick of the same
    // word removes the first.
    void Pick(int word) {
        harness.Click(picking().WorldToScreen(picking().GetWordWorldCenter(word)));
        harness.Run(0.1);
    }

    void Apply() {
        // A failed ASSERT leaves this helper alone, as GoogleTest returns just from the current
        // function; the calling test goes on.
        ASSERT_TRUE(Usable(picking().applyButton));
        harness.Click(picking().applyButton->sceneObject);
        harness.Run(0.2);
    }

    // Clicks the arrow without waiting for what comes next, so callers that need the next sentence
    // wait for it themselves.
    void Continue() {
        WaitUntil([&] { return Usable(picking().continueFinishingButton); }, "the arrow");
        harness.Click(picking().continueFinishingButton->sceneObject);
    }

    Color ColourOf(int word) const {
        // The first colour of the word's first character stands for the whole word. An index
        // beyond the last word throws, as the lookup uses at().
        return text().CharacterColors(text().GetLayout().words.at(word).firstCharacterIndex)[0];
    }

    /// Picks the marked words and applies them; with `wrong`, one more word first, which is judged and cleared.
    void PlayTrial(bool wrong) {
        const int number = game().trialNumber();
        const std::vector<int> marked = picking().CorrectIndices();
        if (wrong) {
            const int words = static_cast<int>(text().GetLayout().words.size());
            // The first unmarked word is taken: in "Mark the third* word!" the marked index is 2,
            // so word 0 is picked. In a sentence with every word marked none would be picked, and
            // Apply would fail its check.
            for (int word = 0; word < words; ++word)
                if (std::ranges::find(marked, word) == marked.end()) {
                    Pick(word);
                    break;
                }
            Apply();
            harness.Run(0.5);
        }
        // The wrong try has cleared its pick, so the marked words are picked from an empty
        // selection in both cases.
        for (const int word : marked)
            Pick(word);
        Apply();
        Continue();
        // The number was read before the first pick, so a change means that this trial is over;
        // after the last trial the end of the level is what ends the wait.
        WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next trial");
        if (!game().levelEnded()) WaitForPicking();
    }
};

TEST_F(SectionPickingTest, PickingTheMarkedWordShowsTheSentenceWithoutIt) {
    StartSentences({"Mark the third* word!", "Mistake* make the sentence correct."});
    harness.SaveScreenshot("sectionpicking-start");
    EXPECT_EQ(text().text, "Mark the third word!");
    EXPECT_EQ(picking().CorrectIndices(), std::vector<int>{2});
    EXPECT_FALSE(Usable(picking().applyButton));

    using Answer = std::pair<std::string, bool>;
    std::vector<Answer> answers;
    game().itemEvents().TrialSelectedEvent.Add(
        [&](std::string answer, bool correct) { answers.emplace_back(answer, correct); });
    // Two picks, the marked one first: wrong, and both are cleared for another try.
    Pick(2);
    Pick(0);
    EXPECT_EQ(picking().CrossCount(), 2u);
    EXPECT_NE(ColourOf(2), text().color);
    harness.SaveScreenshot("sectionpicking-picked");
    Apply();
    ASSERT_EQ(answers.size(), 1u);
    // The words are joined in the order they were picked, not in that of the sentence, so "third"
    // comes before "Mark".
    EXPECT_EQ(answers[0], Answer("third|Mark", false));
    EXPECT_TRUE(picking().SelectedIndices().empty());
    EXPECT_EQ(picking().CrossCount(), 0u);
    EXPECT_EQ(ColourOf(2), text().color);
    // The result is already wrong while the handler stays enabled, so the child can try the same
    // sentence again.
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    EXPECT_TRUE(picking().sectionPickHandler->Enabled());

    // A second tap takes a pick back.
    Pick(1);
    Pick(1);
    EXPECT_TRUE(picking().SelectedIndices().empty());
    EXPECT_FALSE(Usable(picking().applyButton));

    Pick(2);
    Apply();
    EXPECT_EQ(answers.back(), Answer("third", true));
    WaitUntil([&] { return Usable(picking().continueFinishingButton); }, "the arrow");
    EXPECT_EQ(text().text, "Mark the word!");
    EXPECT_EQ(picking().CrossCount(), 0u);
    harness.SaveScreenshot("sectionpicking-corrected");
    Continue();
    WaitForPicking();
    PlayTrial(false);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(3);
    harness.SaveScreenshot("sectionpicking-summary");
    // The first sentence was solved at the second try but still counts as wrong; the right one is
    // the second sentence.
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    LeaveLevel();
}

// While the child reads, the card and its sentence stand still and are drawn from one picture of them over the
// background's motion: on every shape of screen that must be what they would draw themselves, and so once a word is
// picked, grey under its cross.
TEST_F(SectionPickingTest, TheStillCardIsWhatItWouldDrawItself) {
    StartSentences({"Mark the third* word!"});
    StillGraphics& card = *SceneObject::Find("Board/Level/Card")->GetComponent<StillGraphics>();
    ExpectTheStillGraphicsLookAsDrawnLive(harness, card);
    const int paintings = card.Paintings();
    Pick(2);
    EXPECT_EQ(picking().CrossCount(), 1u);
    SCOPED_TRACE("with a word picked");
    ExpectTheStillGraphicsLookAsDrawnLive(harness, card);
    // A higher count proves that the card was painted afresh for the pick, and that the comparison
    // did not use the earlier picture.
    EXPECT_GT(card.Paintings(), paintings);
}

/// The instructions ask for a word of the sentence: the child sees the sentence while they are said, and picks nothing
/// before they end.
TEST_F(SectionPickingTest, TheShippedLevelsInstructionsAreHeardOverTheFirstSentence) {
    LaunchLevel("Fluency:Extra word");
    WaitUntil([&] { return game().playingLevelInstructions(); }, "the instructions");
    harness.Run(2);
    // Checked again after the two seconds: had the instructions ended by now, the tap below would
    // be allowed and would prove nothing about them.
    ASSERT_TRUE(game().playingLevelInstructions());
    EXPECT_TRUE(picking().levelCanvas->ActiveInHierarchy());
    EXPECT_EQ(text().text, "Kissa juoksee kuu pihalla.");
    EXPECT_TRUE(picking().applyButton->IsActiveAndEnabled());
    harness.SaveScreenshot("sectionpicking-instructions");

    Pick(2);
    EXPECT_TRUE(picking().SelectedIndices().empty()) << "a tap while the instructions are said picks nothing";
    WaitForPicking();
    EXPECT_FALSE(game().playingLevelInstructions());
    // The same tap as before, on "kuu", now counts, so the instructions were what held it back.
    Pick(2);
    EXPECT_EQ(picking().SelectedIndices(), std::vector<int>{2});
    Apply();
    Continue();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(SectionPickingTest, EveryMarkedPartIsPickedAndAnExtraPickIsWrong) {
    StartSentences({"Mark all the words*, that are before punctuation marks*. Correct*: maybe*?"});
    // Counted from 0, "words" is 3, "marks" 8, "Correct" 9 and "maybe" 10; punctuation belongs to
    // the word before it and takes no index.
    EXPECT_EQ(picking().CorrectIndices(), (std::vector<int>{3, 8, 9, 10}));
    // All the marked words and one more: having every right word is not enough while word 0 is
    // picked as well.
    for (const int word : {3, 8, 9, 10, 0})
        Pick(word);
    Apply();
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    for (const int word : {3, 8, 9, 10})
        Pick(word);
    Apply();
    WaitUntil([&] { return Usable(picking().continueFinishingButton); }, "the arrow");
    // Each dropped word leaves the mark that followed it: the comma closes up to "the", and the
    // last three leave ".:?" after "punctuation".
    EXPECT_EQ(text().text, "Mark all the, that are before punctuation.:?");
}

TEST(SectionPickingText, DroppedPartsLeaveOnlyTheirFinalMark) {
    struct Case {
        const char* model;
        bool capitalize;
        const char* shown;
    };
    // The flag matters when the first word is dropped: "make" becomes "Make" with it and stays as
    // it is without. The last case needs a capital for a letter outside ASCII, which takes more
    // than one byte in UTF-8.
    const Case cases[] = {
        {"Mark the third* word!", true, "Mark the word!"},
        {"Mistake* make the sentence correct.", true, "Make the sentence correct."},
        {"Mistake* make the sentence correct.", false, "make the sentence correct."},
        {"Mark all the words*, that are before punctuation marks*. Correct*: maybe*?", true,
         "Mark all the, that are before punctuation.:?"},
        {"äiti* öljyä", true, "Öljyä"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectionPicking::WithoutMarkedParts(c.model, c.capitalize), c.shown) << c.model;
}

/// Picks left by a trial that ran out of time do not carry over into the next sentence, and a tap where no word is
/// laid out picks nothing.
TEST_F(SectionPickingTest, PicksAreClearedForEachSentenceAndATapWithoutWordsPicksNothing) {
    StartSentences({"The cat sat* on the mat.", "A dog can* run.", "?!"}, "TrialTimeOut=5");
    // Neither word is marked, and Apply is not pressed: the arrow that Continue waits for comes
    // from the time running out, with both picks still in place.
    Pick(0);
    Pick(4);
    EXPECT_EQ(picking().SelectedIndices().size(), 2u);
    Continue();
    WaitForPicking();
    // The model text keeps its asterisks, unlike the text on the card, which makes it the way to
    // tell which sentence is up.
    EXPECT_EQ(picking().ModelText(), "A dog can* run.");
    EXPECT_TRUE(picking().SelectedIndices().empty());
    EXPECT_EQ(picking().CrossCount(), 0u);
    for (int word = 0; word < static_cast<int>(text().GetLayout().words.size()); ++word)
        EXPECT_EQ(ColourOf(word), text().color);
    PlayTrial(false);

    // The third sentence has punctuation but no words, so the layout has no word that a tap could
    // hit.
    ASSERT_EQ(picking().ModelText(), "?!");
    EXPECT_TRUE(text().GetLayout().words.empty());
    harness.Click(harness.ScreenPointOf(text().sceneObject));
    // The handler is also called directly, so the case without words is covered even if the click
    // above does not reach it.
    picking().OnClick(Vec2(10, 10));
    EXPECT_TRUE(picking().SelectedIndices().empty());
    EXPECT_FALSE(Usable(picking().applyButton));
    // With nothing to pick the robot is given no position, which reads as false here.
    EXPECT_FALSE(picking().GetRobotClickPosition());
}

TEST_F(SectionPickingTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("SectionPicking");
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    EXPECT_EQ(game().correctTrialsInLevel(), 3);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(SectionPickingTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] {
        StartSentences({"The cat sat* on the mat.", "A dog can* run."});
        // The sentences are played through, so each reading covers picks, crosses and corrected
        // text as well as loading.
        while (!game().levelEnded())
            PlayTrial(false);
    });
    // Growth is measured from the second reading, leaving out what the first level loads once.
    EXPECT_LT(resident.back() - resident.at(1), 24);
}

class SectionPickingShapes : public SectionPickingTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // The parameter is static in GoogleTest and can be read before the base fixture exists.
    SectionPickingShapes() : SectionPickingTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

/// The shipped level of each course is played to its end on every shape of screen, with the sentence large,
/// readable and whole, also once its crosses have gone.
TEST_P(SectionPickingShapes, TheShippedLevelIsPlayedWithTheSentenceReadable) {
    const bool finnish = GetParam().edition == GameID::Pimora;
    StartLevel(finnish ? "Fluency:Extra word" : "Reading on:Extra word");
    WaitForPicking();
    const std::string name = std::string("sectionpicking-") + GetParam().name;
    harness.SaveScreenshot(name + "-start");
    int trial = 0;
    while (!game().levelEnded()) {
        EXPECT_GE(CapitalShare(text()), 0.06f) << picking().ModelText();
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), picking().ModelText());
        if (trial == 2) {
            for (const int word : picking().CorrectIndices())
                Pick(word);
            // The marked words are picked for this picture and then picked again to take them
            // back. Without the second round PlayTrial would remove them with its own picks and
            // find nothing to apply.
            harness.SaveScreenshot(name + "-middle");
            for (const int word : picking().CorrectIndices())
                Pick(word);
        }
        // The second sentence gets a wrong try first, so the sizes checked for the third also hold
        // after a cleared pick.
        PlayTrial(trial == 1);
        ++trial;
    }
    // The summary is awaited in this one edition; in the other the last picture is taken shortly
    // after the level ends.
    if (finnish) WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(finnish ? 3 : 0.3);
    harness.SaveScreenshot(name + "-end");
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SectionPickingShapes, EveryEditionAndShape(), ShapeName);

}
}
