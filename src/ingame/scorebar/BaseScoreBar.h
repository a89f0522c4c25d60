#pragma once

#include "engine/scene/Component.h"
#include "ingame/scorebar/ScoreBarSystem.h"

namespace WendraGame {

class CoinBonus;
class ParticleSystem;
class Slider;

/// The sparks that a slider bar throws when its value changes.
class ScoreBarParticleBurst : public Component {
public:
    static void Describe(Description<ScoreBarParticleBurst>& d);

    void Burst(bool gained);

private:
    Ref<ParticleSystem> correctBurstParticles;
    Ref<ParticleSystem> correctHighlightParticles;
    Ref<ParticleSystem> wrongBurstParticles;
};

/// The base of score bars that show their value on a slider, and the place where every kind of bar is made.
class BaseScoreBar : public Component, public ScoreBarSystem {
public:
    static void Describe(Description<BaseScoreBar>& d);

    /// Reuses the scene's bar if it has one. The bar's component is on a child of the object that holds the whole
    /// bar. Throws for any kind but RADIAL.
    static Ref<ScoreBarSystem> Create(ScoreMeterType meterType, int trialCount, ScoreMeterProgressType progressType,
                                      Ref<SceneObject> parent);

    int CurrentValue() const;
    virtual void SetCurrentValue(int value);
    int MaxValue() const;
    virtual void HighlightProgress(bool gained);

    ScoreMeterType scoreMeterType = ScoreMeterType::GAME_DEFAULT;
    bool IgnorePracticeTrials = false;
    bool ShowHighlights = true;

protected:
    Ref<Slider> correctSlider;
    Ref<ScoreBarParticleBurst> correctBurst;
    /// Optional; shown while the value is above 0.
    Ref<SceneObject> glow;
};

/// A slider bar with a marker where its coin bonus is won.
class BaseCoinBar : public BaseScoreBar {
public:
    static void Describe(Description<BaseCoinBar>& d);

    void SetCurrentValue(int value) override;
    int BonusLimit() const;
    void SetBonusLimit(int limit);

protected:
    Ref<CoinBonus> coinBonus;
};

}
