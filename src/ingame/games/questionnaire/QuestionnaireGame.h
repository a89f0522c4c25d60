#pragma once

#include "ingame/games/questionnaire/QuestionnaireGameParams.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class Label;
class TrialQuestionnaireObject;

/// The reading-fluency test: each trial shows one sentence and two buttons, and the child answers whether the
/// sentence is true, as many as the level's time allows. A group of content is the sentence (`itemType="MODEL"`)
/// and one or two answers, the first on the left button; the right answer is the target. A group with one answer is
/// a rest, whose one button goes on.
class QuestionnaireGame : public BaseTrialGame {
public:
    using ModuleParams = QuestionnaireGameParams;

    static void Describe(Description<QuestionnaireGame>& d);

    std::optional<TrialItems> GenerateTrial() override;

    /// A blank for none, so that the sentence's line keeps its height.
    void SetQuestionText(const std::string& text);
    const std::string& QuestionText() const;
    bool PauseTimeOutTimerWhenTrialIsNotActive() const { return pauseClockBetweenTrials; }
    void AnswerClicked(Ref<TrialQuestionnaireObject> button);
    /// A button goes at once, without a fade: it is the scene's own, and the next sentence brings it back.
    static void TakeAway(Ref<BaseTrialObject> button);

    // Set in the scene.
    Ref<Label> questionText;
    Ref<SceneObject> question;
    Ref<TrialQuestionnaireObject> trueButton;
    Ref<TrialQuestionnaireObject> falseButton;

private:
    void StartGame() override;
    void TearDownGame() override;
    /// Lets Return and Space press the play button of the level's instructions, where the edition takes keys.
    void AddKeyInputToLevelInstructions(Ref<SceneObject> menu);
    void OnPauseInternal(bool paused, PauseCause cause) override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void SetItem(const Ref<TrialQuestionnaireObject>& button, TrialItemPtr item);

    bool pauseClockBetweenTrials = false;
    bool questionActivityBeforePause = false;
    bool instructionTextActivityBeforePause = false;
};

/// Keeps the level's clock still between sentences when the level asks for it, and takes the buttons away as a trial
/// ends, the right one a moment later when the level shows it after a wrong answer.
class QuestionnaireTrialBehaviour : public BaseTrialBehaviour {
public:
    void EndTrial() override;

protected:
    void OnCreate() override;
    Routine PlayTrialEndAnimationRoutine() override;

private:
    void HandleTrialStartedEvent();
    void HandleTrialEndingEvent();
    QuestionnaireGame& Module() const;
    std::vector<Ref<TrialQuestionnaireObject>> Buttons() const;
};

/// A pressed button goes at once, rather than being marked.
class QuestionnaireItemBehaviour : public BaseItemBehaviour {
public:
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime = ITEM_FADE_TIME, float delay = 0) override;
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;

protected:
    Routine ShowCorrectAnswersAndEndTrial() override;
};

}
