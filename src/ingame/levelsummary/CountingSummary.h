#pragma once

#include "engine/base/Math.h"
#include "ingame/levelsummary/LevelSummaryBase.h"

namespace WendraGame {

class AnswerTally;
class RectTransform;

/// What the two animated summaries share: a panel slides down, the wrong answers are counted and then the right ones,
/// and the panel stays until it is closed.
class CountingSummary : public LevelSummaryBase {
public:
    enum class LevelSummaryPhase { notstarted, start, wrongAnswers, correctAnswers, feedback, end };

    static void Describe(Description<CountingSummary>& d);

    /// The end button, and Escape.
    virtual void ClosePressed() = 0;
    LevelSummaryPhase Phase() const { return phase; }

protected:
    struct Pace {
        /// Answers are counted at one a second, plus this share of all answers.
        float speedPerAnswer;
        float pauseAfterWrong;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// Puts the panel above the screen and sets it moving.
    void Begin(const LevelResultStats& resultStats, Pace countingPace);
    /// Puts the panel in its place, shows both counts and goes to the last phase.
    void SkipToEnd();
    /// Waits until the summary may close, and then sends the panel away. It runs as this summary's own routine, so
    /// that it ends, and lets its caller go on, when the summary is destroyed or hidden first.
    RoutineHandle CloseWhenAsked(float secondsToLeave);

    /// The panel has come to rest.
    virtual void OnInPosition() = 0;
    /// The counting is over, unless it was skipped.
    virtual void OnFeedback() = 0;

    Ref<AnswerTally> correctTally;
    Ref<AnswerTally> wrongTally;

    LevelSummaryPhase phase = LevelSummaryPhase::notstarted;
    bool okPressed = false;

private:
    bool OnEscPressed();
    void Count(AnswerTally& tally, float pause, LevelSummaryPhase next);
    /// One frame's move; returns the squared distance that is left.
    float SlideTowards(Vec3 target);
    /// Where the panel has slid to; it is shown there on the screen's pixels.
    void PlacePanel(Vec3 position);
    Vec3 AboveScreen() const;
    Routine WaitToClose(float secondsToLeave);
    Routine Hide();

    Ref<RectTransform> panel;

    Vec3 origPosition{0};
    Vec3 slidTo{0};
    Vec3 moveInVelocity{0};
    Pace pace{};
    float timer = 0;
};

}
