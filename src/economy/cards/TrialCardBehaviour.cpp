/*
 * Ties cards to the trials of the running level: an expiring card subscribes to the trial events
 * when it is created, announces its use as trials become active and counts down as they finish.
 */
#include "economy/cards/TrialCardBehaviour.h"

#include "economy/cards/Card.h"
#include "engine/scene/Description.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

Ref<BaseTrialGame> TrialCardBehaviour::gameModule() {
    return GameModule::FindModule<BaseTrialGame>();
}

std::shared_ptr<AdaptationBase> TrialCardBehaviour::Adaptation() {
    if (!gameModule()) return nullptr;
    return gameModule()->adaptation();
}

bool TrialCardBehaviour::CanUse() {
    const Ref<BaseTrialGame> game = gameModule();
    return game && game->levelSettings().AllowCards() && !game->levelSettings().passSettings.strictLevelTimeOut;
}

void ExpiringTrialCardBehaviour::Describe(Description<ExpiringTrialCardBehaviour>& d) {
    d.Field("durationInTrials", &ExpiringTrialCardBehaviour::durationInTrials);
}

// A card created outside a trial game subscribes to nothing, so its duration stays as it is.
void ExpiringTrialCardBehaviour::OnCreate() {
    if (!gameModule() || !gameModule()->trialBehaviour()) return;
    TrialEvents& events = gameModule()->trialEvents();
    events.TrialActiveEvent.Add(this, &ExpiringTrialCardBehaviour::TrialActive);
    events.TrialEndingEvent.Add(this, &ExpiringTrialCardBehaviour::OnTrialEnding);
    events.TrialFinishedEvent.Add(this, &ExpiringTrialCardBehaviour::TrialFinished);
}

void ExpiringTrialCardBehaviour::TrialActive() {
    if (InEffect()) OnTrialStarted();
}

// With a duration of 2, two counted trials take it to 1 and then 0, where OnExpire runs once, as
// InEffect is false from then on. A trial that does not count still reaches the expiry test.
void ExpiringTrialCardBehaviour::TrialFinished() {
    if (!InEffect()) return;
    bool counts = false;
    OnTrialEnded(counts);
    if (counts) durationInTrials--;
    hasExpired = durationInTrials <= 0;
    if (hasExpired) OnExpire();
}

void ExpiringTrialCardBehaviour::OnTrialStarted() {
    GetCard()->NotifyUse();
}

void ExpiringTrialCardBehaviour::OnExpire() {
    GetCard()->NotifyUsingEnded();
}

}
