#pragma once

#include "adaptation/Trial.h"
#include "content/LevelSettings.h"
#include "content/params/ModuleParams.h"
#include "ingame/trial/BaseBehaviour.h"
#include "ingame/trial/TrialEvents.h"

namespace WendraGame {

class WispTarget;

WENDRA_ENUM(TrialState, int32_t, Ready, Starting, Active, Ending, Finished);

/// Runs one trial after another until the level ends.
///
///     Ready     StartTrial
///     Starting  the adaptation has given the trial; after the delay the game builds its items, unclickable
///     Active    the child answers (see BaseItemBehaviour) until somebody calls EndTrial
///     Ending    a frame later PlayTrialEndAnimationRoutine runs, and the trial's speech is let finish
///     Finished  the trial is counted; at once Ready again, and the game decides whether the level goes on
///
/// A game that wants one of these steps done differently puts a subclass on its object; most replace only
/// PlayTrialEndAnimationRoutine. A game without one gets this class.
class BaseTrialBehaviour : public BaseBehaviour {
public:
    /// How the level wants answers treated.
    struct Feedback {
        bool HasCorrectTrialFeedback() const { return correct != TrialCorrectFeedback::NoFeedback; }
        bool HasWrongTrialFeedback() const { return wrong != TrialWrongFeedback::EndNoFeedback; }
        bool AllowClickingAfterWrong() const {
            return wrong == TrialWrongFeedback::ForceCorrect || wrong == TrialWrongFeedback::DisableAnswer;
        }

        TrialWrongFeedback wrong = TrialWrongFeedback::ForceCorrect;
        TrialCorrectFeedback correct = TrialCorrectFeedback::ShowCorrect;
        bool repeatSoundAfterWrong = true;
        /// Under ForceCorrect, the wrong answer from which only the right ones are left; 0 acts as 1.
        int wrongAnswerCountLimitDuringForceCorrect = 0;
    };

    static void Describe(Description<BaseTrialBehaviour>& d);

    /// Once, while the game sets itself up and before it subscribes to `trialEvents`.
    void Initialize(const LevelSettings::ModuleSettings& moduleSettings);

    TrialState trialState() const { return state; }
    /// Raises the new state's events. A change out of order is logged and carried out.
    void SetTrialState(TrialState value);

    /// Throws unless the state is Ready.
    void StartTrial(float startDelay);
    /// StartTrial, unless the level has ended.
    void BeginNextTrialSequence(float delay);
    /// Ends the trial with the result that it has; one without an answer becomes Skipped.
    virtual void EndTrial();
    /// Stops the trial wherever it is, without events.
    virtual void AbortLevel();

    /// Only items whose `canClick` is still set become clickable.
    virtual void SetTrialItemsClickable(bool clickable);

    /// The first right (or wrong) answer on show, for the robot and the wisp; empty when there is none. A game
    /// without an item factory must replace it.
    virtual Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true);
    /// Where the wisp hovers to show the way.
    virtual Ref<WispTarget> GetWispTarget();
    /// Real seconds since the trial became active; 0 between trials.
    float GetCurrentTrialTime() const;

    TrialEvents trialEvents;
    Feedback feedback;
    /// What the game's GenerateTrial returned for the current trial.
    TrialItems activeTrialItems;
    /// Whether this behaviour last made the items clickable.
    bool ItemsClickableStatus = false;
    /// While set, a trial neither becomes active nor gets on with its ending. Whoever sets it must clear it.
    bool trialAnimPlaying = false;

    // Set in the scene.
    /// Seconds between two trials; 0.3 more after a wrong answer that the child was told of.
    float defaultTrialDelay = 0.1f;
    bool getTargetAnswerRequiresClickable = true;

protected:
    /// A subclass's own OnStart calls this one.
    void OnStart() override { SetupTrialTimeout(); }
    void SetupTrialTimeout();

    /// From Ready to Active. It ends the level instead when there is no trial left.
    virtual Routine StartTrialRoutine(float startDelay);
    /// Shows the demonstration that a trial carries, before the trial's own items are built.
    virtual Routine RunTrialDemo(TrialPtr trialDemo);
    /// For games whose items must not take answers as soon as the trial is active.
    virtual void SetTrialItemsClickableAfterTrialActive() { SetTrialItemsClickable(true); }
    /// Waits for `trialAnimPlaying`, has the game hide its items, and waits until they are gone. A replacement does
    /// its own waiting for the flag.
    virtual Routine PlayTrialEndAnimationRoutine();
    /// From Ending on to the next trial.
    virtual void TrialFinished(float timeBetweenTrials);

    /// Whether the feedback for this trial's result leaves the right answer on show for a moment.
    bool ShouldShowCorrect() const;
    /// Takes the items away by force when they are still there after ten seconds.
    Routine WaitForItemsToDisappear();
    /// Lets the speech run for `waitTime` at most, then fades it out.
    Routine WaitForTrialSound(float waitTime, float audioFadeoutTime);
    void RemoveTrialItems();

    /// Real time; 0 before the first trial.
    double currentTrialStartedTime = 0;

private:
    bool TakeNextTrial();
    bool BuildTrialItems();
    void ActivateTrial();
    void TrialEnding();
    Routine TrialFinishedRoutine();
    Routine WaitForSilence(float seconds);
    void FadeTrialSound(float volume, float seconds);
    void WarnOfMissingFactory() const;
    void LogItemsLeft() const;

    TrialState state = TrialState::Ready;
};

}
