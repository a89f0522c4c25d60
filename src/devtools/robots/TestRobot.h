#pragma once

#include "devtools/robots/Robot.h"
#include "engine/base/Curve.h"

namespace WendraGame {

class BaseTrialBehaviour;
class BaseTrialGame;

/// Plays a trial game about as well as some child would: it answers, now and then listens again, and closes the
/// instructions. A game whose answers are not plain clicks replaces TryToFindTargetAnswer.
class TestRobot : public Robot {
public:
    /// The longest pause between two tries, in game seconds.
    static constexpr float TARGET_SEARCH_INTERVAL = 0.5f;

    static void Describe(Description<TestRobot>& d);

    /// The chance of a right answer. It is drawn from the curve when the robot starts, unless that has no keys.
    float performanceChance = 0.8f;
    AnimationCurve performanceDistribution{{{0, 0.65f}, {0.15f, 0.8f}, {0.8f, 0.95f}, {1, 1}}};

protected:
    void OnEnable() override;
    void OnStart() override;

    /// The answering loop.
    virtual Routine TryToFindTargetAnswer();
    /// Whether this try is to be right. A strong robot makes no second mistake on an item.
    bool DetermineCorrectness() const;
    static Wait PauseBetweenTries();

    /// Both are set by OnStart; without a trial game the robot stays idle.
    Ref<BaseTrialGame> Module;
    Ref<BaseTrialBehaviour> trialBehaviour;

private:
    float GetWeighedRandomVal() const;
    void StartRobot();
    bool WantsReplay() const;
    void Answer();
    /// Now and then plays one of the cards that the level's card panel would take.
    Routine TryToUseCards();
    Routine TryToCloseLevelInstructions();
};

}
