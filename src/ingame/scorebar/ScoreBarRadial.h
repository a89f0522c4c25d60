#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "ingame/scorebar/ScoreBarSystem.h"

namespace WendraGame {

class Animator;
class Image;
class ParticleSystem;

/// The ring in the corner of a trial game that fills as the child answers, around a star who takes it all to heart.
class ScoreBarRadial : public Component, public ScoreBarSystem {
public:
    static void Describe(Description<ScoreBarRadial>& d);

    void Initialize(ScoreMeterType scoreMeterType, int trialCount, ScoreMeterProgressType progress) override;
    void EndTrial(TrialResult result, bool isMultipleChoiseTrial, TrialCorrectFeedback correctFeedback,
                  TrialWrongFeedback wrongFeedback, int trialsLeft) override;
    /// Nothing: a right answer is celebrated when its trial ends.
    void CorrectClick(TrialResult, TrialResult, bool) override {}
    void WrongClick(TrialResult trialResultBefore, TrialResult trialResultAfter, bool isMultipleChoiseTrial) override;
    void UndeterminedTrial() override { Cheer(); }
    void LevelFinished() override {}
    void PlayVictorySequence() override;

    int CurrentValue() const { return currentValue; }
    int CurrentWrongValue() const { return currentWrongValue; }
    void SetCurrentValue(int value);
    void SetCurrentWrongValue(int value);

    /// The number of trials that make a full ring.
    int MaxValue = 0;
    bool IgnorePracticeTrials = false;

private:
    /// A trail on its way from a click to the ring.
    struct ClickPos {
        Vec2 position;
        Vec2 speed{0};
        /// Seconds not yet spent in steps.
        float emitValue = 0;
    };

    void OnUpdate() override;
    /// True when it has arrived.
    bool Fly(ClickPos& trail);
    void Cheer();
    void CountTrial();
    Routine IncreaseValue();
    void Redraw();
    void SanityCheck() const;

    Ref<Image> filler;
    /// Without one, wrong trials are not counted.
    Ref<Image> redFiller;
    Ref<Animator> radialAnimator;
    Ref<Animator> starAnimator;
    Ref<ParticleSystem> particles;

    ScoreMeterProgressType progressType = ScoreMeterProgressType::GAME_DEFAULT;
    int currentValue = 0;
    int currentWrongValue = 0;
    std::vector<ClickPos> clickPositions;
};

}
