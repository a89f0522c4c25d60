#pragma once

#include "economy/cards/CardBehaviours.h"

namespace WendraGame {

class AdaptationBase;
class BaseTrialGame;

/// A card that helps inside a level. Assessments and levels played against the clock allow none.
class TrialCardBehaviour : public BaseCardBehaviour {
public:
    bool CanUse() override;
    CardCategory GetCategory() const override { return CardCategory::INGAME; }

protected:
    /// These two are empty outside a trial game.
    static Ref<BaseTrialGame> gameModule();
    static std::shared_ptr<AdaptationBase> Adaptation();
};

/// One whose effect lasts for a number of trials, the one in which it is used included.
class ExpiringTrialCardBehaviour : public TrialCardBehaviour {
public:
    static void Describe(Description<ExpiringTrialCardBehaviour>& d);

    /// Counts down while the effect lasts.
    int durationInTrials = 0;
    bool hasExpired = false;

protected:
    /// Whether the effect has been started.
    virtual bool CardUsed() const = 0;
    virtual void OnExpire();
    virtual void OnTrialStarted();
    virtual void OnTrialEnding() {}
    /// Leaving the flag false keeps the trial from counting.
    virtual void OnTrialEnded(bool& reduceDurationOnTrial) { reduceDurationOnTrial = true; }

    void OnCreate() override;

private:
    bool InEffect() const { return CardUsed() && !hasExpired && GetCategory() == CardCategory::INGAME; }
    void TrialActive();
    void TrialFinished();
};

}
