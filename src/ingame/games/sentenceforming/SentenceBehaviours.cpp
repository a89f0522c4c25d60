/*
 * Ties the sentence row to the course of a trial. When a trial becomes active the game is asked to
 * set up the word holders, during it the next word to hint is looked up, and at its end the row
 * and the words are reset.
 */
#include "ingame/games/sentenceforming/SentenceBehaviours.h"

#include "adaptation/Trial.h"
#include "engine/scene/Description.h"
#include "ingame/games/sentenceforming/SentenceForming.h"
#include "ingame/sentence/SentenceItemFactory.h"
#include "ingame/sentence/SentencePanel.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(SentenceTrialBehaviour);

void SentenceTrialBehaviour::Describe(Description<SentenceTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
    d.Field("sentencePanel", &SentenceTrialBehaviour::sentencePanel);
}

void SentenceTrialBehaviour::OnStart() {
    BaseTrialBehaviour::OnStart();
    trialEvents.TrialActiveEvent.AddUnique(this, &SentenceTrialBehaviour::TrialActive);
}

void SentenceTrialBehaviour::TrialActive() {
    if (const Ref<SentenceForming> game = baseModule.As<SentenceForming>()) game->SetupWordHolders();
}

// Looks for the word whose originalIndex equals the first free position: with 0 and 1 filled, that
// is the word with index 2. Without a panel or a free position, or when a wrong answer is asked
// for, there is none.
Ref<BaseTrialObject> SentenceTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    const int free = sentencePanel ? sentencePanel->GetFirstFreePosIndex() : -1;
    if (free < 0 || !target) return nullptr;
    for (const Ref<BaseTrialObject>& object : baseModule->trialItemFactory()->activeTrialObjects) {
        if (!object || !object->sceneObject->ActiveInHierarchy() || !object->Item()) continue;
        const Ref<SentenceTrialObject> word = object.As<SentenceTrialObject>();
        // Words already in place are passed over, and so is anything that cannot be dragged.
        if (object->Item()->originalIndex != free || !word || !word->draggable || word->draggable->InPlace()) continue;
        // Distractors are never hinted, even if their index matches.
        if (object->Item()->itemType != ItemType::SELECTION) continue;
        if (!testClickability || GameObjectExtensions::IsClickable(object->sceneObject)) return object;
    }
    return nullptr;
}

Routine SentenceTrialBehaviour::PlayTrialEndAnimationRoutine() {
    // The positions give their words back to the bank before the words go back to the pool.
    if (const Ref<SentenceItemFactory> factory = baseModule->trialItemFactory().As<SentenceItemFactory>()) {
        factory->ResetWordHolders();
        factory->ResetTrialItems();
        factory->SetItemsHoldersEnabled(false);
    }
    co_await NextFrame();
}

}
