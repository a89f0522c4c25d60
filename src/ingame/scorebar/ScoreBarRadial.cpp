/*
 * Drives the ring, its star and the trails that run from the pointer to the ring. EndTrial decides
 * by progress type whether a trial counts; if so, it starts the IncreaseValue routine, which
 * raises the value about 0.3 seconds later. Wrong trials are added at once, by EndTrial or
 * WrongClick. Redraw divides both counts by MaxValue, and OnUpdate moves the trails, which are
 * only for show and change no count.
 */
#include "ingame/scorebar/ScoreBarRadial.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/scorebar/Flight.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(ScoreBarRadial);

void ScoreBarRadial::Describe(Description<ScoreBarRadial>& d) {
    d.Field("filler", &ScoreBarRadial::filler);
    d.Field("redFiller", &ScoreBarRadial::redFiller);
    d.Field("radialAnimator", &ScoreBarRadial::radialAnimator);
    d.Field("starAnimator", &ScoreBarRadial::starAnimator);
    d.Field("particles", &ScoreBarRadial::particles);
}

void ScoreBarRadial::Initialize(ScoreMeterType, int trialCount, ScoreMeterProgressType progress) {
    MaxValue = trialCount;
    progressType = progress;
    currentValue = currentWrongValue = 0;
    Redraw();
}

void ScoreBarRadial::EndTrial(TrialResult result, bool isMultipleChoiseTrial, TrialCorrectFeedback correctFeedback,
                              TrialWrongFeedback wrongFeedback, int trialsLeft) {
    using enum ScoreMeterProgressType;
    bool counts = false;
    if (progressType == ALL) {
        // Under ALL a wrong trial fills the ring just as a right one does; only skipped and
        // cancelled trials are left out.
        counts = result != TrialResult::Skipped && result != TrialResult::Canceled;
    } else if (progressType != GAME_DEFAULT) {
        counts = result == TrialResult::CorrectOnFirst && correctFeedback != TrialCorrectFeedback::NoFeedback;
        const bool shownWrong = result == TrialResult::Wrong && wrongFeedback != TrialWrongFeedback::EndNoFeedback;
        // Multiple-choice trials add their mistake here, the others in WrongClick, so that one
        // trial is not counted twice.
        if (shownWrong && isMultipleChoiseTrial && redFiller) SetCurrentWrongValue(currentWrongValue + 1);
    }
    if (counts) CountTrial();
    // The extra 1 stands for the trial that IncreaseValue has yet to add. With 5 trials left, 3
    // right, 1 wrong and this one counted, the ring holds 5 + 3 + 1 + 1 = 10; had this one been
    // skipped, it would shrink to 9.
    MaxValue = trialsLeft + currentValue + (counts ? 1 : 0) + currentWrongValue;
}

void ScoreBarRadial::WrongClick(TrialResult trialResultBefore, TrialResult trialResultAfter,
                                bool isMultipleChoiseTrial) {
    starAnimator->SetTrigger("sad");
    radialAnimator->SetTrigger("wrong");

    // Further wrong clicks in the same trial find the result already Wrong and add nothing.
    const bool firstMistake = trialResultAfter == TrialResult::Wrong && trialResultBefore != TrialResult::Wrong;
    const bool countsMistakes = progressType == ScoreMeterProgressType::CORRECT_AND_INCORRECT && redFiller;
    if (firstMistake && countsMistakes && !isMultipleChoiseTrial) SetCurrentWrongValue(currentWrongValue + 1);
}

void ScoreBarRadial::PlayVictorySequence() {
    starAnimator->SetTrigger("dance");
}

void ScoreBarRadial::SetCurrentValue(int value) {
    currentValue = value;
    Redraw();
    SanityCheck();
}

void ScoreBarRadial::SetCurrentWrongValue(int value) {
    currentWrongValue = value;
    Redraw();
    SanityCheck();
}

void ScoreBarRadial::Cheer() {
    starAnimator->SetTrigger(Random::Chance(0.5f) ? "roll" : "jump");
}

void ScoreBarRadial::CountTrial() {
    Cheer();
    // Where coins are collected, a coin makes this flight.
    if (GameSettings::rewardSettings.defaultReward != RewardType::CollectCoins)
        clickPositions.push_back({Flight::PointerIn(*particles)});
    StartRoutine(IncreaseValue());
}

Routine ScoreBarRadial::IncreaseValue() {
    co_await Seconds(0.2);
    radialAnimator->SetTrigger("increase");
    co_await Seconds(0.1);
    // The value is read after the waits, not before, so routines that overlap each add their own
    // trial: two started at 3 end at 5.
    SetCurrentValue(currentValue + 1);
}

void ScoreBarRadial::Redraw() {
    // Without trials the share is 0, which avoids a division by zero; 3 of 12 fills a quarter.
    const auto share = [&](int count) { return MaxValue > 0 ? static_cast<float>(count) / MaxValue : 0; };
    filler->fillAmount = share(currentValue);
    if (redFiller) redFiller->fillAmount = share(currentWrongValue);
}

void ScoreBarRadial::SanityCheck() const {
    // An overfull ring is only logged; the counts stay as they are.
    if (currentValue + currentWrongValue <= MaxValue) return;
    Log::Error("Score bar filled overboard. Problem with adaptation trialsLeft?\nCorrect: {}, Wrong: {}, Max: {}",
               currentValue, currentWrongValue, MaxValue);
}

void ScoreBarRadial::OnUpdate() {
    // The loop header does not advance, because erase already returns the trail after the removed
    // one.
    for (auto trail = clickPositions.begin(); trail != clickPositions.end();)
        trail = Fly(*trail) ? clickPositions.erase(trail) : trail + 1;
}

bool ScoreBarRadial::Fly(ClickPos& trail) {
    // Trails are kept in the particle system's space, so the ring's centre is brought into it.
    const Vec2 ring = particles->transform->InverseTransformPoint(transform->Position());
    // Unscaled time keeps the trails moving when the game's time scale is changed.
    for (trail.emitValue += Time::unscaledDeltaTime; trail.emitValue > Flight::STEP; trail.emitValue -= Flight::STEP) {
        // SmoothDamp updates `trail.speed`, which must therefore last from step to step. It is
        // given the fixed step, not the frame's time, to match the loop.
        trail.position = Math::SmoothDamp(trail.position, ring, trail.speed, 0.15f, Flight::STEP, 100);
        Flight::LeaveSpark(*particles, trail.position);
        if (Math::SqrMagnitude(ring - trail.position) < 0.05f) return true;
    }
    return false;
}

}
