#pragma once

#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class SentencePanel;

/// Rebuilds the row's positions as each trial begins, hints the word for the first empty position, and clears the
/// row after the trial.
class SentenceTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<SentenceTrialBehaviour>& d);

    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;

    Ref<SentencePanel> sentencePanel;

protected:
    void OnStart() override;
    Routine PlayTrialEndAnimationRoutine() override;

private:
    void TrialActive();
};

}
