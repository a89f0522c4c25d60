#include "ingame/timing/TrialSkipBehaviour.h"

#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "ingame/instructions/SoundInstructor.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/level/LevelControls.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

#include <algorithm>

namespace WendraGame {

void TrialSkipBehaviour::Init(float timeOut, float buttonTime) {
    trialTimeOut = timeOut;
    skipButtonTime = buttonTime;
}

void TrialSkipBehaviour::OnStart() {
    SetEnabled(false);
    if (skipButtonTime > 0) {
        skipButton = SkipButton::Create();
        Event<>& click = skipButton->GetComponent<Button>()->onClick;
        click.boundCalls.clear(); // this button skips through here, not through the game
        click.Add(this, &TrialSkipBehaviour::SkipTrial);
        skipButton->SetActive(false);
    }
    TrialEvents& events = baseModule->trialBehaviour()->trialEvents;
    events.TrialActiveEvent.AddUnique(this, &TrialSkipBehaviour::TrialStarted);
    events.TrialEndingEvent.AddUnique(this, &TrialSkipBehaviour::TrialEnded);
}

void TrialSkipBehaviour::ResetBehaviour() {
    trialTimer = 0;
    if (skipButton) skipButton->SetActive(false);
}

void TrialSkipBehaviour::TrialStarted() {
    ResetBehaviour();
    SetEnabled(true);
}

void TrialSkipBehaviour::TrialEnded() {
    ResetBehaviour();
    SetEnabled(false);
}

void TrialSkipBehaviour::OnUpdate() {
    if (!baseModule->activeTrial() || baseModule->trialResult() != TrialResult::Undetermined) return;
    trialTimer += Time::deltaTime;
    if (trialTimeOut > 0 && trialTimer > trialTimeOut)
        SkipTrial();
    else if (skipButton && !skipButton->ActiveSelf() && trialTimer > skipButtonTime)
        OfferSkipButton();
}

void TrialSkipBehaviour::OfferSkipButton() {
    skipButton->SetActive(true);
    if (const AudioClipPtr advice = SoundInstructor::CreateInstructionClip(InstructionSound::skipWithArrow))
        baseModule->trialSoundEngine()->QueueSound(advice);
}

void TrialSkipBehaviour::SkipTrial() {
    BaseTrialBehaviour& trial = *baseModule->trialBehaviour();
    if (!baseModule->activeTrial() || trial.trialState() != TrialState::Active) return;

    Log::Info("Skipping trial...");
    trial.SetTrialItemsClickable(false);
    if (trial.feedback.repeatSoundAfterWrong) baseModule->PlayTrialInstruction();
    baseModule->SetTrialResult(TrialResult::Skipped);
    RemoveAnswers();
    trial.EndTrial();
}

void TrialSkipBehaviour::RemoveAnswers() {
    const BaseTrialBehaviour::Feedback& feedback = baseModule->trialBehaviour()->feedback;
    TrialObjects shown = baseModule->ShownTrialObjects();
    std::ranges::reverse(shown);
    for (const Ref<BaseTrialObject>& object : shown) {
        if (!object->IsTarget() || !feedback.HasWrongTrialFeedback())
            baseModule->itemBehaviour()->DisableTrialItem(object->sceneObject);
        else if (feedback.wrong != TrialWrongFeedback::ForceCorrect)
            baseModule->ResetTrialItemAfterDelay(object->sceneObject, 1);
    }
}

}
