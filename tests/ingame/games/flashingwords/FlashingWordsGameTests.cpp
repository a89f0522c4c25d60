/*
 * Plays the game that flashes a word for a measured time, covers it with dots and then asks for
 * it. FlashingWordsAdaptation picks the word and its time, the game shows it, and the answers feed
 * back into the next time and into a stored record. Tests that need a practised child write that
 * record before the level starts; without it a level opens with trials that measure the child. The
 * rest follow the flash frame by frame, the record screen with its gauges, and the layout on three
 * screens.
 */
#include "adaptation/tasks/FlashingWordsAdaptation.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/presentation/FramePresentation.h"
#include "engine/routine/Time.h"
#include "engine/text/Label.h"
#include "ingame/games/flashingwords/FlashingWordsGame.h"
#include "ingame/games/flashingwords/Speedometer.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "player/ProgressID.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

#include <cmath>

namespace WendraGame {
namespace {

constexpr const char* FINNISH_LEVEL = "Words:Flashing words";

// Holds the shortcuts shared by the tests below, above all the way to write and read the child's
// stored progress.
class FlashingWordsTest : public GameFixture {
protected:
    explicit FlashingWordsTest(GameID id = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    FlashingWordsGame& flash() const { return game<FlashingWordsGame>(); }
    FlashingWordsAdaptation& adaptation() const {
        // The cast picks the conversion to the base pointer, and the dynamic cast then gives null
        // for another adaptation, so this must not be called in a level that uses one. The
        // temporary pointer is gone on return; the game's own pointer keeps the object alive.
        return *std::dynamic_pointer_cast<FlashingWordsAdaptation>(
            static_cast<const std::shared_ptr<AdaptationBase>&>(flash().adaptation()));
    }
    bool WordOnShow() const {
        // The mask uses the same label as the word, so being enabled is not enough: the text must
        // be the current target.
        return flash().wordText->Enabled() && flash().wordText->text == adaptation().CurrentTarget().word;
    }

    /// A child who has played a level at the shortest Finnish length and reached that time.
    void Reached(float seconds, float best = 0.5f) {
        // Must run before the level starts, so that the level finds the record in place. It is
        // stored under the same key that Stored reads. The entry is for words of four letters,
        // with the best time in its third place.
        FlashingWordsProgress record;
        record.currentPresentationTime = seconds;
        record.GetContentProgress(4) = {4, 1, best, 0};
        progress().PutToDictionary<std::string, Bytes>(ProgressID::FlashingWordsProgress, "FlashingWordsContent",
                                                       record.SerializeToBytes());
    }

    FlashingWordsProgress Stored() const {
        FlashingWordsProgress record;
        record.DeserializeFromBytes(progress().GetFromDictionary<std::string, Bytes>(ProgressID::FlashingWordsProgress,
                                                                                     "FlashingWordsContent"));
        return record;
    }
};

TEST_F(FlashingWordsTest, ANewChildIsMeasuredThenPlaysByPointerToTheRecordScreenAndTheSummary) {
    StartLevel(FINNISH_LEVEL);
    harness.SaveScreenshot("flashingwords-start");
    EXPECT_EQ(adaptation().WordLengthToTrain(), 4);

    // While the child's answering speed is measured the word stays up beside the buttons.
    for (int trial = 0; trial < 4; ++trial) {
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_TRUE(WordOnShow());
        EXPECT_EQ(Text::Length(adaptation().CurrentTarget().word), 4);
        harness.Run(0.5);
        // The third of the four measuring trials is answered wrongly, so one mistake must not stop
        // the measuring. The half second before each answer gives an answering time to measure.
        ASSERT_TRUE(Answer(trial != 2));
    }
    EXPECT_GT(adaptation().WordPresentationTimeSeconds(), 0);

    // Then the word flashes and the dots cover it before the buttons come.
    const std::string mask = "\u2022\u2022\u2022\u2022";
    for (int trial = 0; trial < 12; ++trial) {
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_FALSE(WordOnShow());
        EXPECT_EQ(flash().wordText->text, mask);
        if (trial == 3) harness.SaveScreenshot("flashingwords-middle");
        // Trials 1, 5 and 9 are wrong, which leaves nine right. With the three right ones from the
        // measuring part that makes the twelve counted at the end.
        ASSERT_TRUE(Answer(trial % 4 != 1));
    }
    EXPECT_FALSE(WaitForAnswers());

    // A new child's first counted level is a record: the gauge of this level's speed shows alone.
    WaitUntil([&] { return flash().recordPanel->ActiveSelf(); }, "the record screen");
    EXPECT_TRUE(adaptation().MadeNewRecord);
    EXPECT_FALSE(flash().oldRecordMeter->sceneObject->ActiveSelf());
    EXPECT_FALSE(flash().newRecordBadge->ActiveSelf());
    // Read before the wait, as the expected gauge value and the stored best result are both worked
    // out from it.
    const float time = adaptation().WordPresentationTimeSeconds();
    harness.Run(2);
    // The speed is one over the root of the time, held at the gauge's end: 0.25 s gives 2, while
    // 0.03 s would give 5.77 and shows 5.
    EXPECT_NEAR(flash().newRecordMeter->Value(), std::min(5.0f, 1 / std::sqrt(time)), 1e-4);
    harness.SaveScreenshot("flashingwords-record");

    const Bytes bytes =
        progress().GetFromDictionary<std::string, Bytes>(ProgressID::FlashingWordsProgress, "FlashingWordsContent");
    // The length and the first byte pin down the stored form, so a change in how the record is
    // written shows up here even if reading it back still works.
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_FLOAT_EQ(Stored().CurrentProgress().bestResult, time);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(2);
    harness.SaveScreenshot("flashingwords-end");
    EXPECT_EQ(game().correctTrialsInLevel(), 12);
    LeaveLevelAndItsScreens();
}

TEST_F(FlashingWordsTest, AWordOf35MillisecondsStandsForTheFramesAskedAfterTheMaskAndBeforeTheButtons) {
    // A known time skips the measuring, so the word flashes from the first trial.
    Reached(0.035f);
    StartLevel(FINNISH_LEVEL);
    ASSERT_TRUE(Answer(true)); // the first trial waits for the countdown; the second does not

    // Frame by frame from the trial's start: the dots at 0.2 s, the word at 0.7 s for two pictures, then the dots
    // again with the buttons.
    WaitUntil([&] { return !flash().wordText->Enabled(); }, "the next trial");
    const double start = Time::time;
    // Both times stay empty until they are first seen, so later frames can't overwrite them, and a
    // stage that never came is told apart from one at time 0.
    std::optional<double> masked;
    std::optional<double> shown;
    int framesWithTheWord = 0;
    while (trial().trialState() != TrialState::Active) {
        // One frame at a time, since a longer run could step right over a word that stands for
        // two. The limit of 3 seconds ends the loop if the trial never becomes active.
        harness.Step();
        if (!masked && flash().wordText->Enabled()) masked = Time::time - start;
        if (WordOnShow()) {
            if (!shown) shown = Time::time - start;
            ++framesWithTheWord;
        }
        ASSERT_LT(Time::time - start, 3) << "the trial never took answers";
    }
    ASSERT_TRUE(masked && shown);
    EXPECT_NEAR(*masked, FlashingWordsGame::MASK_DELAY, 0.02);
    EXPECT_NEAR(*shown, FlashingWordsGame::MASK_DELAY + FlashingWordsGame::WORD_DELAY, 0.02);
    // At 60 pictures a second, 0.035 s is 2.1 pictures, which becomes 2. The time really shown is
    // then 2 / 60, about 0.033 s.
    EXPECT_EQ(FramePresentation::FramesFor(0.035), 2);
    EXPECT_EQ(framesWithTheWord, 2);
    EXPECT_EQ(flash().lastFramesAsked, 2);
    // The number of frames asked for is known at once, but the number shown is read after one more
    // frame.
    harness.Step();
    EXPECT_EQ(flash().lastFramesShown, 2);
    EXPECT_NEAR(flash().lastSecondsShown, 2.0 / 60, 1e-6);
    EXPECT_TRUE(flash().answerPanel->sceneObject->ActiveSelf());
}

// The dots of a mask are spread to the width of the word; one dot has no gap to spread.
TEST_F(FlashingWordsTest, ASingleLetterIsMaskedByOneDotWithoutSpacing) {
    StartLevelText(
        "template: FlashingWords\ntrialCount: 3\nadaptationParams: contentFile=levelfiles/one-letter-words.txt\n");
    // Checks that the word file really gave a single letter; with a longer word the spacing below
    // would prove nothing.
    ASSERT_EQ(Text::Length(adaptation().CurrentTarget().word), 1) << adaptation().CurrentTarget().word;
    ASSERT_TRUE(Answer(true));
    WaitUntil([&] { return flash().wordText->Enabled() && flash().wordText->text == "\u2022"; }, "the mask", 5);
    EXPECT_EQ(flash().wordText->characterSpacing, 0);
}

TEST_F(FlashingWordsTest, AWrongTapEndsTheTrialAndTappingAtRandomShortensTheTimeMore) {
    // A round starting time of one second, so that the factor can be read straight from the
    // result.
    Reached(1.0f);
    StartLevel(FINNISH_LEVEL);
    ASSERT_TRUE(Answer(true));

    // Two quick taps on the answer area while the word is up, then a right answer: the pair shortens 1 s by 0.85.
    WaitUntil([&] { return WordOnShow(); }, "the word");
    const Vec2 area = harness.ScreenPointOf(harness.Find("AnswerArea"));
    // Both taps come with no frame between them and before answers are taken, so they can't count
    // as an answer.
    harness.Tap(area);
    harness.Tap(area);
    ASSERT_TRUE(Answer(true));
    // 1 s times 0.85. The expected value leaves no room for a further change from the right
    // answers around the taps.
    EXPECT_NEAR(adaptation().WordPresentationTimeSeconds(), 0.85f, 1e-5);

    // A wrong tap ends the trial at once, without a second try.
    ASSERT_TRUE(WaitForAnswers());
    // Taken before the answer, because the number must rise by one after a single wrong tap. The
    // count of wrong trials is 1, so the early taps were not counted as mistakes.
    const int trials = game().trialNumber();
    ASSERT_TRUE(Answer(false));
    WaitUntil([&] { return game().trialNumber() == trials + 1; }, "the trial's end", 5);
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    game().SkipLevel(true);
    LeaveLevelAndItsScreens();
}

TEST_F(FlashingWordsTest, ANewRecordAfterAnOldOneShowsBothGaugesAndTheBadge) {
    // The stored best equals the present time, so right answers throughout are enough to beat it.
    Reached(0.3f, 0.3f);
    StartLevel("Fluency:Flashing letters");
    PlayToTheEnd();
    WaitUntil([&] { return flash().recordPanel->ActiveSelf(); }, "the record screen");
    EXPECT_TRUE(adaptation().MadeNewRecord);
    EXPECT_TRUE(flash().oldRecordMeter->sceneObject->ActiveSelf());
    // The badge comes later than the gauges, and the needles are read after a further wait, when
    // they have had time to move.
    WaitUntil([&] { return flash().newRecordBadge->ActiveSelf(); }, "the badge", 5);
    harness.Run(2.5);
    harness.SaveScreenshot("flashingwords-newrecord");
    // A quicker time turns the needle to a smaller angle, so less means faster here.
    EXPECT_LT(flash().newRecordMeter->NeedleAngle(), flash().oldRecordMeter->NeedleAngle()) << "quicker is further";
    LeaveLevelAndItsScreens();
}

TEST_F(FlashingWordsTest, StartedDirectlyItPlaysItsTestLevelAndTheRobotPlaysItToTheEnd) {
    harness.StartScene("FlashingWordsGame");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 240);
}

TEST_F(FlashingWordsTest, ALevelOfAnotherAdaptationIsRefusedWithAnErrorAndEndsWithoutAWord) {
    // Announced before the level is started, since the error is logged during the start. The
    // adaptation helper is avoided in this test, as its cast would give null.
    harness.ExpectError("FlashingWordsGame needs FlashingWordsAdaptation! Adaptation is PseudoRandomAdaptation");
    LoadLevels("#Test:Level\ntemplate: FlashingWords\nadaptation: PseudoRandomAdaptation\ncontent:\ncat\ndog\n");
    LaunchLevel("Test:Level");
    EXPECT_FALSE(WaitForAnswers());
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 30);
    EXPECT_FALSE(flash().recordPanel->ActiveSelf());
}

TEST(FlashingWordsGauges, ShowSpeedsAsOneOverTheRootOfTheTimeOnWholeNumbersAroundBoth) {
    EXPECT_FLOAT_EQ(FlashingWordsGame::Speed(1), 1);
    EXPECT_FLOAT_EQ(FlashingWordsGame::Speed(0.25f), 2);
    // A time of zero has no speed; it gives 0 and not a division by zero. DynamicRange can
    // therefore be given 0 where there is no old record, as in the last case below.
    EXPECT_FLOAT_EQ(FlashingWordsGame::Speed(0), 0);
    using Range = std::pair<float, float>;
    // The speeds are about 1.83 and 1.41, and the range 0 to 3 leaves room on both sides. Times of
    // 0.05 and 0.06 s give about 4.47 and 4.08 and the range 3 to 5; 0.8 s gives about 1.12, and
    // with no old speed the range is 0 to 2.
    EXPECT_EQ(FlashingWordsGame::DynamicRange(FlashingWordsGame::Speed(0.3f), FlashingWordsGame::Speed(0.5f)),
              Range(0, 3));
    EXPECT_EQ(FlashingWordsGame::DynamicRange(FlashingWordsGame::Speed(0.05f), FlashingWordsGame::Speed(0.06f)),
              Range(3, 5));
    EXPECT_EQ(FlashingWordsGame::DynamicRange(FlashingWordsGame::Speed(0.8f), 0), Range(0, 2));
}

class FlashingWordsEnglish : public FlashingWordsTest {
protected:
    FlashingWordsEnglish() : FlashingWordsTest(GameID::WendraLearnEditable) {}
};

TEST_F(FlashingWordsEnglish, TheCourseLevelPlaysThreeLetterWordsToItsEnd) {
    StartLevel("The last letters:Quick eyes");
    EXPECT_EQ(adaptation().WordLengthToTrain(), 3);
    // Sixteen letters with two W, which leaves the fourteen right trials expected below. That is
    // the same length as the four measuring and twelve flashing trials of a new child.
    Play("RRWRRRWRRRRRRRRR");
    EXPECT_FALSE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 14);
}

// Plain whole numbers, so they serve for the screen size, the picture names and the test names
// alike.
struct Aspect {
    int width;
    int height;
};

class FlashingWordsAspect : public FlashingWordsTest, public testing::WithParamInterface<Aspect> {
protected:
    FlashingWordsAspect() : FlashingWordsTest(GameID::Pimora, GetParam().width, GetParam().height) {}
};

TEST_P(FlashingWordsAspect, TheWordAndTheButtonsStayReadableAndClearOfEachOtherAndTheControls) {
    // Starts with a practised child, so the level doesn't open with the measuring trials.
    Reached(0.035f);
    StartLevel(FINNISH_LEVEL);
    const std::string size = fmt::format("{}x{}", GetParam().width, GetParam().height);
    harness.SaveScreenshot("flashingwords-" + size + "-start");
    const Vec2 screen(GetParam().width, GetParam().height);
    ExpectTidyScreen(screen, "a trial");
    Label& word = *flash().wordText;
    const Rect slate = ScreenRectOf(*flash().wordPanel->GetComponent<RectTransform>());
    // The ratio of the label's height on the screen to its height in the layout, which turns a
    // font size into pixels.
    const float scale = ScreenRectOf(*word.rectTransform).height / word.rectTransform->Size().y;
    // Capitals are taken as 0.71 of the font size. On a screen 720 high, 0.06 asks for at least
    // 43.2 pixels.
    EXPECT_GE(0.71f * word.fontSize * scale / screen.y, 0.06f) << "the word's capitals";
    for (const Ref<BaseTrialObject>& button : game().ShownTrialObjects()) {
        const Rect area = ScreenRectOf(*button->GetComponent<RectTransform>());
        // Screen heights grow upwards, so a button's top edge must be less than the slate's lower
        // edge.
        EXPECT_LT(area.Max().y, slate.y) << "a button below the slate";
        EXPECT_GE(area.y, 0);
        EXPECT_LE(area.Max().x, screen.x);
    }
    PlayToTheEnd();
    WaitUntil([&] { return flash().recordPanel->ActiveSelf(); }, "the record screen");
    harness.Run(3);
    harness.SaveScreenshot("flashingwords-" + size + "-end");
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, FlashingWordsAspect,
                         testing::Values(Aspect{1024, 768}, Aspect{1280, 720}, Aspect{1600, 720}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}
}
