/*
 * Drives single trials through their phases and checks timing, feedback on wrong answers, pauses,
 * skips and exits. Start builds a level of four trials, after which a test answers, lets time run
 * or pauses, and reads the game's state. Tests that go on to a later trial first wait until
 * answers are taken again, because feedback and the change of trial lie in between. The last group
 * plays a level from its launch and breaks in at many different moments, so that no phase is left
 * to chance.
 */
#include "core/run/Game.h"
#include "engine/routine/Time.h"
#include "engine/text/WorldLabel.h"
#include "ingame/LevelResultStats.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "ui/menus/MenuManager.h"

#include <utility>

namespace WendraGame {
namespace {

class TrialLoopTest : public GameFixture {
protected:
    /// Four trials of four letters each.
    void Start(const std::string& lines = "") {
        // Four letters that occur once give the four trials. The extra lines must be settings, as
        // they stand before the content.
        StartLevelText(
            "template: PlainClassicGame\nadaptation: PseudoRandomAdaptation\nadaptationParams: itemOccurs=1\n"
            "minItems: 4\nmaxItems: 4\n" +
            lines + "\ncontent:\na\ni\nu\ns");
    }

    double SecondsUntilTrialEnds() {
        // Real time runs on through a pause, which is why a caller can add up playing and paused
        // seconds. If the trial is not active to begin with, the wait ends at once and the result
        // is about zero.
        const double start = Time::realTime;
        WaitUntil([this] { return trial().trialState() != TrialState::Active; }, "the trial's end");
        return Time::realTime - start;
    }

    // The harness keeps stepping while the game is paused, so real time passes and the pause
    // limits can run out.
    void Pause(double seconds) {
        Game::SetPaused(true, PauseCause::manual);
        harness.Run(seconds);
        Game::SetPaused(false, PauseCause::manual);
    }
};

TEST_F(TrialLoopTest, ATrialRaisesItsEventsInOrder) {
    Start();
    // The listeners join when the first trial is already taking answers, so its own start goes
    // unheard. The text therefore begins with the answer and runs on until the second trial is
    // open for answers.
    std::string heard;
    TrialEvents& events = trial().trialEvents;
    events.TrialStartingEvent.Add([&] { heard += "starting "; });
    events.TrialActiveEvent.Add([&] { heard += "active "; });
    events.ItemsClickableEvent.Add([&](bool on) { heard += on ? "on " : "off "; });
    events.TrialEndingEvent.Add([&] { heard += "ending "; });
    events.TrialFinishedEvent.Add([&] { heard += "finished "; });
    events.PostTrialFinishedEvent.Add([&] { heard += "post "; });
    game().itemBehaviour()->itemEvents.ItemSelectedEvent.Add([&] { heard += "answer "; });
    Play("R");
    EXPECT_EQ(heard, "answer off ending finished post starting active on ");
    // The second trial is under way by now, and a trial cannot be started on top of it.
    EXPECT_THROW(trial().StartTrial(0), InvalidOperationException);
}

// One mode of feedback, with the number of answers it leaves of the four shown and whether the
// same trial continues.
struct WrongAnswer {
    const char* parameters;
    /// Half a second after the wrong answer, and when answers are next taken.
    int shownAfterwards;
    int shownNext;
    bool trialGoesOn;
};

struct WrongAnswerTest : TrialLoopTest, testing::WithParamInterface<WrongAnswer> {};

TEST_P(WrongAnswerTest, LeavesTheAnswersThatItsModeSaysAndCountsOneWrongTrial) {
    Start(std::string("moduleParams: ") + GetParam().parameters);
    Answer(false);
    // Half a second lands inside the feedback, before the next trial can have put its own answers
    // up.
    harness.Run(0.5);
    EXPECT_EQ(game().GetActiveIngameObjectsCount(), GetParam().shownAfterwards);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(game().GetActiveIngameObjectsCount(), GetParam().shownNext);
    // The number counts finished trials from zero, so it stays 0 while the child still has to find
    // the right answer.
    EXPECT_EQ(game().trialNumber(), GetParam().trialGoesOn ? 0 : 1);

    PlayToTheEnd();
    // The modes that go on let the first trial end with a right answer, yet it stays a wrong one:
    // three right and one wrong for four trials.
    EXPECT_EQ(game().resultStats()->answersCorrect, 3);
    EXPECT_EQ(game().resultStats()->answersWrong, 1);
    EXPECT_EQ(game().itemMistakes().size(), 1u);
}

// EndShowCorrect and ForceCorrect leave just the right answer, but only ForceCorrect stays in the
// trial, so its next count is 1 and not a fresh 4. DisableAnswer takes away the one that was
// chosen. With a limit of 2 the first wrong answer is still below it, so three remain here too.
INSTANTIATE_TEST_SUITE_P(Modes, WrongAnswerTest,
                         testing::Values(WrongAnswer{"TrialWrongFeedback=EndNoFeedback", 3, 4, false},
                                         WrongAnswer{"TrialWrongFeedback=EndShowCorrect", 1, 4, false},
                                         WrongAnswer{"TrialWrongFeedback=ForceCorrect", 1, 1, true},
                                         WrongAnswer{"TrialWrongFeedback=DisableAnswer", 3, 3, true},
                                         WrongAnswer{"WrongAnswerCountLimitDuringForceCorrect=2", 3, 3, true}));

struct LetGoEarlyTest : TrialLoopTest, testing::WithParamInterface<const char*> {};

TEST_P(LetGoEarlyTest, TheRestOfTheWrongAnswersFeedbackLeavesTheNextTrialAlone) {
    // A game may end its trial and take its answers away while the feedback on a wrong answer still waits. What
    // that feedback had still to do must then leave the next trial alone: its answers are on the same pooled
    // objects, and the game may hold the trial and its answers itself.
    const float waitAfterWrong = std::exchange(GameSettings::generalSettings.defaultWaitAfterWrong, 3.0f);
    Start(std::string("moduleParams: ") + GetParam());
    ASSERT_TRUE(Answer(false));
    // Far less than the three seconds of waiting, so the feedback still has its rest to do.
    harness.Run(0.2);
    ASSERT_TRUE(trial().trialAnimPlaying || trial().trialState() == TrialState::Active);
    // What a game does when it cuts a trial short: let go of the hold, end the trial if it is
    // still active, and give the answers back to the pool.
    trial().trialAnimPlaying = false;
    if (trial().trialState() == TrialState::Active) trial().EndTrial();
    game().trialItemFactory()->ResetTrialItems();
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_EQ(game().trialNumber(), 1);
    trial().trialAnimPlaying = true; // as a game holds its trial while it reads the stimulus
    trial().SetTrialItemsClickable(false);
    // Longer than the three seconds, so whatever the old feedback had left to do has come due
    // before the checks.
    harness.Run(3.5);
    EXPECT_TRUE(trial().trialAnimPlaying) << "the next trial's hold is not the old feedback's to let go";
    // By default only answers that can be clicked are found; the false further down includes the
    // ones held back.
    EXPECT_FALSE(trial().GetTargetAnswerObject(true)) << "nor are its answers";
    EXPECT_EQ(game().GetActiveIngameObjectsCount(), 4);
    EXPECT_TRUE(trial().GetTargetAnswerObject(true, false)) << "the next trial keeps its right answer";
    // The test's own hold has to go, or nothing could be answered any more.
    trial().trialAnimPlaying = false;
    trial().SetTrialItemsClickable(true);

    PlayToTheEnd();
    EXPECT_EQ(game().resultStats()->answersCorrect, 3);
    EXPECT_EQ(game().resultStats()->answersWrong, 1);
    // The setting is shared by the whole program and would slow down later tests.
    GameSettings::generalSettings.defaultWaitAfterWrong = waitAfterWrong;
}

INSTANTIATE_TEST_SUITE_P(Modes, LetGoEarlyTest,
                         testing::Values("TrialWrongFeedback=EndShowCorrect | RepeatSoundAfterWrong=false",
                                         "TrialWrongFeedback=ForceCorrect", "TrialWrongFeedback=DisableAnswer"));

TEST_F(TrialLoopTest, ATimeOutComesAfterItsDelayAndWaitsForAPause) {
    // The delay is added to the limit: 5 and 2 make 7 seconds.
    Start("trialTimeout: 5\ntrialTimeoutDelay: 2\nhourglassVisible: true");
    EXPECT_NEAR(SecondsUntilTrialEnds(), 7, 0.1);
    EXPECT_EQ(game().trialResult(), TrialResult::Skipped);

    ASSERT_TRUE(WaitForAnswers());
    harness.Run(4.5);
    // After 4.5 of 7 seconds 2.5 are left, so the glass includes the delay.
    EXPECT_NEAR(game().hourGlass()->CurrentTime(), 2.5, 0.1);
    Pause(10);
    // The pause stops the trial's clock: 4.5 played, 10 paused and the remaining 2.5 make 17
    // seconds of real time, of which the counter below keeps 7.
    EXPECT_NEAR(4.5 + 10 + SecondsUntilTrialEnds(), 17, 0.1);
    EXPECT_NEAR(game().trialTimeCounter().trialSelectableTime().TotalSeconds(), 7, 0.1);
}

TEST_F(TrialLoopTest, AnAdaptiveTimeOutFillsTheHourGlassWithThisTrialsTime) {
    Start("trialTimeout: 50\nadaptiveTimeout: true\nhourglassVisible: true");
    // The adaptive limit is well below the 50 seconds in the level's text. After a trial that ran
    // out the next one gets more, so the glass must be filled anew for it.
    const float limit = game().hourGlass()->maxTime;
    EXPECT_LT(limit, 5);
    EXPECT_NEAR(SecondsUntilTrialEnds(), limit, 0.1);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_GT(game().hourGlass()->maxTime, limit);
}

TEST_F(TrialLoopTest, ATimeOutDuringWrongFeedbackTakesNoFurtherAnswer) {
    Start("trialTimeout: 3");
    // The wrong answer comes at 2.5 seconds and the check at 3.6, so the limit of 3 passes while
    // the feedback runs.
    harness.Run(2.5);
    Answer(false);
    harness.Run(1.1);
    EXPECT_FALSE(trial().GetTargetAnswerObject(true));
    PlayToTheEnd();
    // A trial ended both by its time and by its feedback would be counted twice and spoil the
    // four.
    EXPECT_EQ(game().trialNumber(), 4);
}

TEST_F(TrialLoopTest, AnUnansweredTrialOffersItsSkipButtonAndIsSkippedInTheEnd) {
    Start("moduleParams: TrialSkipButtonTime=2 | TrialTimeOut=8");
    EXPECT_FALSE(SceneObject::Find("SkipButton"));
    EXPECT_NEAR(SecondsUntilTrialEnds(), 8, 0.1);
    ASSERT_TRUE(WaitForAnswers());
    // Just past the two seconds after which the button appears.
    harness.Run(2.1);
    harness.Click("SkipButton");
    ASSERT_TRUE(WaitForAnswers());
    // One trial ran out and one was skipped by the button, and both count as wrong.
    EXPECT_EQ(game().wrongTrialsInLevel(), 2);
}

TEST_F(TrialLoopTest, APauseHidesTheLettersALongOneCancelsTheTrialAndAVeryLongOneTheLevel) {
    Start("trialPauseTimeout: 15\nlevelPauseTimeout: 300");
    const Ref<WorldLabel> letter = game().ShownTrialObjects().front()->text.As<WorldLabel>();
    harness.Click("LevelExitButton");
    EXPECT_TRUE(Game::Paused());
    EXPECT_FALSE(letter->renderer->IsVisible());
    // One second over the trial's limit of 15 but far below the level's 300, so only the trial is
    // given up.
    harness.Run(16);
    MenuManager::Instance()->CloseAllMenus();
    harness.Step(2);
    EXPECT_TRUE(letter->renderer->IsVisible());
    EXPECT_EQ(game().trialResult(), TrialResult::Canceled);

    ASSERT_TRUE(WaitForAnswers());
    Pause(301);
    EXPECT_EQ(game().levelState(), LevelState::Aborted);
    LeaveLevel();
}

TEST_F(TrialLoopTest, TheReplayButtonIsRationedAndWaitsForSilence) {
    Start("allowedSoundReplays: 2");
    // The stimulus is still sounding, so this click is ignored and takes nothing from the ration.
    // Of the three spaced clicks that follow, the third is over the limit of 2.
    harness.Click("ReplayButton");
    EXPECT_EQ(game().ReplayedStimuliCountWithButtonClicks(), 0);
    for (int click = 0; click < 3; ++click) {
        harness.Run(2);
        harness.Click("ReplayButton");
    }
    EXPECT_EQ(game().ReplayedStimuliCountWithButtonClicks(), 2);
}

TEST_F(TrialLoopTest, OnlyAHastyWrongAnswerIsSpeedClicking) {
    Start();
    Answer(false);
    EXPECT_EQ(game().resultStats()->speedClickedCount, 1);
    Play("RRR");
    // Three seconds of thought make the same wrong answer an honest mistake, and the count stays
    // at 1.
    harness.Run(3);
    Answer(false);
    EXPECT_EQ(game().resultStats()->speedClickedCount, 1);
}

TEST_F(TrialLoopTest, TheLevelsTimeEndsItBetweenTrials) {
    Start("levelTimeOut: 4");
    int timeOuts = 0;
    game().LevelTimeOutEvent().Add([&] { ++timeOuts; });
    // The limit of 4 passes in the middle of a trial, which may still be finished; its answer then
    // ends the level with trials left over.
    harness.Run(5);
    EXPECT_FALSE(game().levelEnded());
    Play("R");
    EXPECT_TRUE(game().levelEnded());
    EXPECT_EQ(timeOuts, 1);
}

/// The parameter is in tenths of a second from the level's start; it covers every phase of its first two trials.
struct InterruptionTest : TrialLoopTest, testing::WithParamInterface<int> {
    /// Answers wrong whenever it can, and otherwise right.
    void PlayUntilTheMoment() {
        LoadLevels("#Test:Level\ntemplate: ClassicGame\ninstructions: sound/instructions/pick\n"
                   "adaptation: PseudoRandomAdaptation\nadaptationParams: itemOccurs=1\nminItems: 3\nmaxItems: 3\n"
                   "rewardType: ConstantCoins\nrewardParameter: 7\ntrialTimeout: 20\ncontent:\na\ni\nu");
        // Launched without waiting for the first trial, so that early moments fall before it.
        LaunchLevel("Test:Level");
        const double moment = Time::realTime + GetParam() / 10.0;
        while (Time::realTime < moment) {
            // Steps of 0.2 seconds, so the interruption may come up to one step late.
            harness.Run(0.2);
            // No wrong answer is found while none can be clicked, as when only the right one is
            // left; then the right one moves the trial on.
            Ref<BaseTrialObject> answer = trial().GetTargetAnswerObject(false);
            if (!answer) answer = trial().GetTargetAnswerObject(true);
            if (answer && trial().GetCurrentTrialTime() > 0.6f) harness.Click(answer->sceneObject);
        }
    }
};

TEST_P(InterruptionTest, AfterAPauseTheLevelIsFinishedAndPaidOnce) {
    PlayUntilTheMoment();
    harness.Press(KeyCode::Escape);
    ASSERT_TRUE(Game::Paused());
    harness.Run(3);
    harness.Press(KeyCode::Escape);
    PlayToTheEnd();
    LeaveLevel();
    // Exactly the constant reward: 0 would mean that the pause lost it, and 14 that it was paid
    // twice.
    EXPECT_EQ(progress().GetSetting(ProgressID::pendingCoins, 0), 7);
}

TEST_P(InterruptionTest, AnExitLeavesWithoutARecordOrCoins) {
    PlayUntilTheMoment();
    harness.Press(KeyCode::Escape);
    harness.Run(1);
    harness.Click("QuitButton");
    WaitUntil([] { return !GameModule::FindModule<BaseTrialGame>(); }, "the selector");
    // Even the try is not counted, whichever phase the exit came in.
    EXPECT_EQ(playedLevels().GetTimesTried("Test:Level"), 0);
    EXPECT_EQ(progress().GetSetting(ProgressID::pendingCoins, 0), 0);
}

// The values run 2, 11, 20 and so on up to 92, which makes eleven moments from 0.2 to 9.2 seconds.
INSTANTIATE_TEST_SUITE_P(Moments, InterruptionTest, testing::Range(2, 100, 9));

}
}
