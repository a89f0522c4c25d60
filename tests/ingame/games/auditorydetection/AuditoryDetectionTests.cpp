/*
 * Plays the listening game, in which two buttons sound in turn and the player then taps one, in an
 * English and a Finnish level. The fixture reaches the two buttons, the trial and the adaptation
 * behind it, so a test can compare what is on the screen with the stimulus level that was chosen.
 * Tests wait for a sound or for the answers before they tap, since taps during the sounds are
 * ignored. Further tests start the scene without a level, try several screen shapes and measure
 * memory over repeated levels.
 */
#include "adaptation/tasks/AuditoryDetectionAdaptation.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "ingame/games/auditorydetection/AuditoryDetection.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

constexpr const char* ENGLISH_LEVEL = "First sounds:Listening";
constexpr const char* FINNISH_LEVEL = "Practice:Listening";

class AuditoryDetectionTest : public GameFixture {
protected:
    explicit AuditoryDetectionTest(GameID id = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    AuditoryDetection& detection() const { return game<AuditoryDetection>(); }
    AuditoryDetectionAdaptation& adaptation() const { return *detection().Detection(); }
    // Built anew on each call in the fixed order item1, item2, so index 0 is the button that
    // sounds first.
    std::vector<Ref<AuditoryDetectionTrialObject>> Buttons() const { return {detection().item1, detection().item2}; }

    /// Waits until the button of that place is playing its sound.
    void WaitForSound(int place) {
        WaitUntil([&] { return Buttons()[place]->IsPlayingInstruction(); }, "a button's sound", 10);
    }
};

// Takes one trial through its stages in order: first sound, second sound, answers. Waiting for
// each stage is what makes the two early clicks fall inside the sounds.
TEST_F(AuditoryDetectionTest, EachButtonLightsInTurnAndTapsCountOnlyOnceBothSoundsHaveEnded) {
    LaunchLevel(ENGLISH_LEVEL);
    WaitForSound(0);
    const auto first = Buttons()[0];
    const auto second = Buttons()[1];
    EXPECT_TRUE(first->audioIcon->ActiveSelf());
    EXPECT_FALSE(second->audioIcon->ActiveSelf());
    // Blue is compared with a margin of 0.1, so a button that merely keeps its active colour does
    // not pass as lit.
    EXPECT_GT(first->ButtonColor().b, first->activeColor.b + 0.1f) << "the playing button is lit";
    EXPECT_EQ(second->ButtonColor(), second->activeColor);
    harness.SaveScreenshot("auditorydetection-first-sound");

    // A tap on either button while the sounds play is not taken.
    harness.Click(second->sceneObject);
    WaitForSound(1);
    EXPECT_FALSE(first->audioIcon->ActiveSelf());
    EXPECT_EQ(first->ButtonColor(), first->activeColor) << "the first button has its own colour again";
    harness.Click(first->sceneObject);
    // Both early clicks must have left no trace: no result, and a trial that is still running.
    EXPECT_EQ(game().trialResult(), TrialResult::Undetermined);
    EXPECT_EQ(trial().trialState(), TrialState::Active);

    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(second->IsPlayingInstruction());
    EXPECT_EQ(harness.CountLogged("trial 0 stimulus level 100, item0 has sound: True"), 1);
    harness.SaveScreenshot("auditorydetection-answers");
    PlayToTheEnd();
    EXPECT_EQ(game().correctTrialsInLevel(), 22) << "the two practice trials are not counted";
    LeaveLevelAndItsScreens();
}

class AuditoryDetectionFinnish : public AuditoryDetectionTest {
protected:
    AuditoryDetectionFinnish() : AuditoryDetectionTest(GameID::Pimora) {}
};

// Covers both outcomes of a tap in one level. The short runs after each answer stop while the fade
// is still going on, since the checks ask which button is fading and not which has gone.
TEST_F(AuditoryDetectionFinnish, ARightTapFadesTheOtherBunnyAndAWrongOneEndsTheTrialShowingTheRightOne) {
    LaunchLevel(FINNISH_LEVEL);
    ASSERT_TRUE(Answer(true));
    const Ref<BaseTrialObject> right = trial().GetTargetAnswerObject(true, false);
    EXPECT_FALSE(right) << "nothing is found to click once the trial is answered";
    harness.Run(0.3);
    int fading = 0;
    for (const auto& button : Buttons())
        fading += button->IsFading() ? 1 : 0;
    EXPECT_EQ(fading, 1) << "the wrong bunny fades, the right one stays";
    for (const auto& button : Buttons())
        if (!button->IsFading()) EXPECT_TRUE(button->IsTarget() && button->sceneObject->ActiveSelf());

    // Under EndShowCorrect a wrong tap ends the trial at once; the right bunny is left on show.
    ASSERT_TRUE(Answer(false));
    harness.Run(0.2);
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    EXPECT_NE(trial().trialState(), TrialState::Active);
    // Counts what is still visible without saying which. The loop below then demands that a
    // visible button that is not fading is the target.
    const auto shown = std::ranges::count_if(Buttons(), [](const auto& b) { return b->sceneObject->ActiveSelf(); });
    EXPECT_GE(shown, 1);
    for (const auto& button : Buttons())
        if (button->sceneObject->ActiveSelf() && !button->IsFading()) EXPECT_TRUE(button->IsTarget());
    harness.SaveScreenshot("auditorydetection-wrong");

    Play("RWRRW");
    PlayToTheEnd();
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 120);
    harness.Run(3);
    harness.SaveScreenshot("auditorydetection-end");
    // Right and wrong are added up because this level mixes both; the sum shows that a wrong trial
    // is counted once and is not played again.
    EXPECT_EQ(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 22) << "the two practice trials uncounted";
    EXPECT_EQ(game().levelResult(), LevelResult::Passed);
    LeaveLevelAndItsScreens();
}

// Follows the stimulus level over seven trials, with right and wrong answers in alternation
// starting with a right one. The first five levels must be 100, 100, 90, 75 and 50 in spite of the
// two mistakes among the first four answers. The last two are only required to lie from 0 to 100.
TEST_F(AuditoryDetectionTest, TheOpeningLevelsAreHeardWithTheirOwnStimuliAndTheEstimatorTakesOver) {
    LaunchLevel(ENGLISH_LEVEL);
    std::vector<int> levels;
    for (int trialNumber = 0; trialNumber < 7; ++trialNumber) {
        ASSERT_TRUE(WaitForAnswers());
        levels.push_back(adaptation().stimulusLevel);
        const Ref<BaseTrialObject> target = trial().GetTargetAnswerObject(true);
        ASSERT_TRUE(target);
        // The sound must belong to the level noted for this very trial, so the level is read after
        // the answers appear and before the next answer is given.
        EXPECT_EQ(*target->Item()->presetSoundName, AuditoryDetectionAdaptation::StimulusSoundName(levels.back()));
        EXPECT_TRUE(target->Item()->HasItemSound());
        Play(trialNumber % 2 ? "W" : "R");
    }
    EXPECT_EQ(std::vector<int>(levels.begin(), levels.begin() + 5), (std::vector<int>{100, 100, 90, 75, 50}));
    for (int level : levels)
        EXPECT_TRUE(level >= 0 && level <= 100);
    harness.Run(0.5);
    game().DoLevelSkip(false);
    LeaveLevelAndItsScreens();
}

// Without a level there is no content with sounds of its own, so the log says False for item0
// where the launched level says True.
TEST_F(AuditoryDetectionTest, StartedDirectlyItPlaysTheTestSoundsAndTheRobotPlaysItToTheEnd) {
    harness.StartScene("AuditoryDetection");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("Started level"), 1) << "the level starts once";
    EXPECT_TRUE(adaptation().UseTestSounds());
    EXPECT_EQ(adaptation().GetTrialsLeft(true), 32);
    EXPECT_EQ(harness.CountLogged("trial 0 stimulus level 100, item0 has sound: False"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 600);
}

// The screen size and edition go to the fixture's constructor, so they are taken from the
// parameter there and not in the test body.
class AuditoryDetectionAspect : public AuditoryDetectionTest, public testing::WithParamInterface<ScreenShape> {
protected:
    AuditoryDetectionAspect() : AuditoryDetectionTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(AuditoryDetectionAspect, BothBunniesAreLargeApartAndOnTheScreen) {
    const Vec2 screen(GetParam().width, GetParam().height);
    LaunchLevel(GetParam().edition == GameID::Pimora ? FINNISH_LEVEL : ENGLISH_LEVEL);
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    ExpectTidyScreen(screen, "the answers");
    const Rect left = ScreenRectOf(*Buttons()[0]->GetComponent<RectTransform>());
    const Rect right = ScreenRectOf(*Buttons()[1]->GetComponent<RectTransform>());
    EXPECT_LT(left.Max().x, right.Min().x) << "the bunnies do not touch";
    for (const Rect& rect : {left, right}) {
        // At a height of 720 pixels this asks for at least 252.
        EXPECT_GE(rect.height, 0.35f * screen.y);
        EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.Max().x <= screen.x && rect.Max().y <= screen.y);
    }
    harness.SaveScreenshot("auditorydetection-" + std::string(GetParam().name));
    PlayToTheEnd();
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, AuditoryDetectionAspect, EveryEditionAndShape(), ShapeName);

}
}

namespace WendraGame {
namespace {

TEST_F(AuditoryDetectionTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLevel(ENGLISH_LEVEL); });
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    // Growth is measured from the third reading, so what the first two levels load and keep is not
    // held against the later ones. Readings of 300, 320, 325 and finally 328 would pass, as 328 -
    // 325 is under 4.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

}
}
