/*
 * Makes the radial bar of a trial game and gives slider bars their shared behaviour. On a slider
 * bar the slider itself holds the value: SetCurrentValue moves it and throws sparks through
 * ScoreBarParticleBurst, and a coin bar then places its marker again. A bar returned by Create is
 * already initialised, whether it was found or new, so a reused one starts again from zero.
 */
#include "ingame/scorebar/BaseScoreBar.h"

#include "engine/base/Exceptions.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"
#include "ingame/scorebar/CoinBonus.h"
#include "ingame/scorebar/ScoreBarRadial.h"

namespace WendraGame {

WENDRA_COMPONENT(ScoreBarParticleBurst);

void ScoreBarParticleBurst::Describe(Description<ScoreBarParticleBurst>& d) {
    d.Field("correctBurstParticles", &ScoreBarParticleBurst::correctBurstParticles);
    d.Field("correctHighlightParticles", &ScoreBarParticleBurst::correctHighlightParticles);
    d.Field("wrongBurstParticles", &ScoreBarParticleBurst::wrongBurstParticles);
}

void ScoreBarParticleBurst::Burst(bool gained) {
    constexpr int SPARKS = 30;
    // A gain emits one highlight on top of its 30 sparks; a loss emits the sparks alone.
    if (gained) correctHighlightParticles->Emit(1);
    (gained ? correctBurstParticles : wrongBurstParticles)->Emit(SPARKS);
}

void BaseScoreBar::Describe(Description<BaseScoreBar>& d) {
    d.Field("scoreMeterType", &BaseScoreBar::scoreMeterType);
    d.Field("correctSlider", &BaseScoreBar::correctSlider);
    d.Field("correctBurst", &BaseScoreBar::correctBurst);
    d.Field("ShowHighlights", &BaseScoreBar::ShowHighlights);
    d.Field("glow", &BaseScoreBar::glow);
}

Ref<ScoreBarSystem> BaseScoreBar::Create(ScoreMeterType meterType, int trialCount, ScoreMeterProgressType progressType,
                                         Ref<SceneObject> parent) {
    if (meterType != ScoreMeterType::RADIAL)
        throw NotSupportedException(fmt::format("Score meter type {} is not implemented", EnumName(meterType)));

    // A bar whose object has no parent is not reused; a new one is made under `parent` instead.
    // The search below it includes inactive children, so a bar that starts hidden is found too.
    Ref<ScoreBarRadial> bar = FindComponent<ScoreBarRadial>();
    if (!bar || !bar->sceneObject->Parent())
        bar = Instantiate("ScoreBarRadial", parent)->GetComponentInChildren<ScoreBarRadial>(Inactive::Include);
    bar->Initialize(meterType, trialCount, progressType);
    return bar;
}

int BaseScoreBar::CurrentValue() const {
    return static_cast<int>(correctSlider->Value());
}

void BaseScoreBar::SetCurrentValue(int value) {
    if (value == CurrentValue()) return;
    if (glow) glow->SetActive(value > 0);

    // The sparks come from the tip of the longer of the two bars.
    const bool gained = correctSlider->Value() <= static_cast<float>(value);
    // Going from 5 to 3 bursts before the slider moves, and from 3 to 5 after it, so both bursts
    // come at 5.
    if (ShowHighlights && !gained) HighlightProgress(false);
    correctSlider->SetValue(static_cast<float>(std::max(0, value)));
    if (ShowHighlights && gained) HighlightProgress(true);
}

int BaseScoreBar::MaxValue() const {
    return static_cast<int>(correctSlider->maxValue);
}

void BaseScoreBar::HighlightProgress(bool gained) {
    correctBurst->Burst(gained);
}

void BaseCoinBar::Describe(Description<BaseCoinBar>& d) {
    d.Base<BaseScoreBar>();
    d.Field("coinBonus", &BaseCoinBar::coinBonus);
}

void BaseCoinBar::SetCurrentValue(int value) {
    // The base method's early return does not end this one, so the test is repeated here.
    if (value == CurrentValue()) return;
    BaseScoreBar::SetCurrentValue(value);
    coinBonus->PositionCoin(MaxValue());
}

int BaseCoinBar::BonusLimit() const {
    return coinBonus->BonusLimit();
}

void BaseCoinBar::SetBonusLimit(int limit) {
    coinBonus->SetBonusLimit(limit);
    // The limit must be stored first, because PositionCoin reads it to place the marker.
    coinBonus->PositionCoin(MaxValue());
}

}
