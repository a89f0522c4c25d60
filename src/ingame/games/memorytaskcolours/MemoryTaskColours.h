#pragma once

#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

struct MouseClickedEvent;

/// A memory-span task with colours. Each trial names a row of colours, one after another between two beeps, while
/// the colours on screen rest; then the child touches them in the order asked for, and touches the flower when done.
/// The order of the touches is reported once for the trial, which is right when every touch was the one expected at
/// its place and none was left out.
class MemoryTaskColours : public BaseTrialGame {
public:
    static void Describe(Description<MemoryTaskColours>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void HandleFlowerClicked(const MouseClickedEvent& event);
    /// The logging names of the colours picked in this trial, in order.
    const std::vector<std::string>* SelectionOrder() const;
    /// Raises the trial-selected event with the picks so far, once a trial.
    void ReportSelectionOrder();

    /// Clickable only while a trial waits for picks.
    Ref<SceneObject> flowerButton;

protected:
    void RecordItemMistake() override;

private:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    bool selectionReported = false;
};

/// Notes each pick, and moves the expected place on after it, right or wrong. The trial's answer is the whole row of
/// picks, which the game reports.
class MemoryTaskItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<MemoryTaskItemBehaviour>& d);

    void ItemClicked(const BaseEvent& e) override;
    /// Raises only the item-selected event.
    void NotifySelection(Ref<BaseTrialObject> trialObject, bool answerWasCorrect) override;
    /// While any colour is still on show, whichever it is.
    bool HasMoreCorrectAnswers() override;

    std::vector<std::string> SelectionOrder;

protected:
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void HandleWrongAnswer(Ref<SceneObject> clickedObject) override;

private:
    void OnCreate() override;
};

/// Lets the trial's row of colours be heard before they can be touched.
class MemoryTaskTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<MemoryTaskTrialBehaviour>& d);

    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;
    void EndTrial() override;
    void SetItemsState(TrialItemState newState);

    /// The row is being spoken, and the colours cannot be touched.
    bool IsPlayingInstruction = false;

protected:
    Routine StartTrialRoutine(float startDelay) override;

private:
    void OnCreate() override;

    Ref<MemoryTaskColours> module;
};

}
