#pragma once

#include "ingame/trial/BaseBehaviour.h"

namespace WendraGame {

/// Gets a child past a trial that goes unanswered: offers a skip button after a while, or skips it unasked.
class TrialSkipBehaviour : public BaseBehaviour {
public:
    /// In seconds of game time; 0 is never.
    void Init(float trialTimeOut, float skipButtonTime);
    /// Does nothing unless a trial is active.
    virtual void SkipTrial();
    /// Starts the wait again.
    void ResetBehaviour();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void TrialStarted();
    void TrialEnded();
    void OfferSkipButton();
    void RemoveAnswers();

    float trialTimeOut = 0;
    float skipButtonTime = 0;
    float trialTimer = 0;
    Ref<SceneObject> skipButton;
};

}
