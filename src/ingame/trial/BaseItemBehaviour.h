#pragma once

#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseBehaviour.h"
#include "ingame/trial/TrialEvents.h"

namespace WendraGame {

/// Turns a click on an answer object into an answer: sets the trial's result, tells the listeners and the adaptation,
/// lets the game react, and carries out the level's feedback. The last right answer ends the trial. A wrong one fades
/// away, and then:
///
///     EndNoFeedback   the trial ends
///     EndShowCorrect  the trial ends, with the right answers left on show while the stimulus is repeated
///     ForceCorrect    the other wrong answers go too, and the child picks the right one
///     DisableAnswer   the child tries again among the rest
///
/// A game that wants one of these steps done differently puts a subclass on its object. A game without an item factory
/// must replace HasMoreCorrectAnswers and GetVisibleAnswers.
class BaseItemBehaviour : public BaseBehaviour {
public:
    /// Seconds in which an answer fades away.
    static constexpr float ITEM_FADE_TIME = 0.6f;

    static void Describe(Description<BaseItemBehaviour>& d);

    /// The sender carries a BaseTrialObject. A click between trials is logged and ignored.
    virtual void ItemClicked(const BaseEvent& e);
    /// ItemClicked, in the form that item factories take.
    ItemClickListener ClickListener();

    /// Raises both of `itemEvents`.
    virtual void NotifySelection(Ref<BaseTrialObject> trialObject, bool answerWasCorrect);
    /// Whether some right answer is still to be chosen.
    virtual bool HasMoreCorrectAnswers();
    /// Takes the object out of the trial and, unless `persistentItems`, fades it after `delay` and pools it.
    virtual void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime = ITEM_FADE_TIME, float delay = 0);
    /// Gives the object the look of a right or a wrong answer.
    virtual void MarkSelectedItem(Ref<BaseTrialObject> trialObject);
    /// An item that cannot be clicked stays so when the trial's items are made clickable again.
    void SetCanClickItem(Ref<SceneObject> itemObject, bool value);
    /// Ends the wait of ForceCorrect: the right answers take clicks again and the stimulus is repeated.
    void AfterWrongAnswersFaded();
    float GetReactionTime() const;

    ItemEvents itemEvents;
    /// The texts that were on show at the latest answer, that answer included.
    std::vector<std::string> correctAnswers;
    std::vector<std::string> wrongAnswers;
    /// Cleared by a game that itself makes the items clickable again after a wrong answer.
    bool scheduleEvents = true;

    // Set in the scene.
    /// A marked right answer pulses.
    bool pulse = true;
    bool persistentItems = false;

protected:
    /// These two give the game's reaction, and then the level's feedback through the two after them.
    virtual void CorrectItemClicked(Ref<SceneObject> gameItem);
    virtual void WrongItemClicked(Ref<SceneObject> gameItem);
    void HandleCorrectAnswer(Ref<SceneObject> itemObject);
    virtual void HandleWrongAnswer(Ref<SceneObject> clickedObject);

    /// EndShowCorrect. It holds `trialAnimPlaying`, which DisableTrialItemsRoutine lets go. If somebody else lets the
    /// trial go sooner, the rest of the correction is dropped: the answer objects and the flag may already serve the
    /// next trial.
    virtual Routine ShowCorrectAnswersAndEndTrial();
    /// Does nothing after its wait if the trial it was started in has finished meanwhile.
    virtual Routine DisableTrialItemsRoutine(TrialObjects trialObjects, float wait);
    /// ForceCorrect. Below the level's limit of wrong answers the child tries again, as under DisableAnswer.
    virtual void MakePlayerClickCorrectWhenLimitReached();
    virtual void MakePlayerClickCorrect();
    /// Holds `trialAnimPlaying` and arranges for AfterWrongAnswersFaded, which is dropped if the trial has finished by
    /// then.
    virtual void ScheduleForceCorrectAfterWrong();
    /// DisableAnswer. Does nothing if the trial has ended meanwhile.
    virtual Routine EnableItemsAfterDelay(float delay);
    /// Whether feedback may take away this wrong answer, which the child did not choose.
    virtual bool CanAutoDisableDistractor(Ref<BaseTrialObject> trialObject) { return true; }

    /// Rebuilds `correctAnswers` and `wrongAnswers`.
    virtual void SetVisibleAnswers();
    virtual void GetVisibleAnswers(std::vector<std::string>& correctItems, std::vector<std::string>& wrongItems);

private:
    /// Returns the right answers, which stay.
    TrialObjects DisableDistractors(bool ignoreModels);
    void LetChildTryAgain();
    /// Whether the trial counted as `trialNumber` is still the one on show.
    bool OnTrial(int trialNumber) const;
    bool TrialAwaitsAnswer() const;
};

}
