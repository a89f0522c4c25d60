/*
 * Reports a sentence that the game has already judged, first to the listeners of
 * TrialSelectedEvent and then to the adaptation.
 */
#include "ingame/trial/SentenceItemBehaviour.h"

#include "adaptation/AdaptationBase.h"
#include "engine/scene/Description.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/wisp/Wisp.h"

namespace WendraGame {

WENDRA_COMPONENT(SentenceItemBehaviour);

void SentenceItemBehaviour::Describe(Description<SentenceItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

void SentenceItemBehaviour::SentenceFormed(const std::string& formed, bool correct) {
    itemEvents.TrialSelectedEvent.Raise(formed, correct);
    // Without an adaptation only the event goes out. The answer counts as hinted if a Wisp is
    // found at this moment.
    if (const Shared<AdaptationBase>& adaptation = baseModule->adaptation())
        adaptation->PlayerSelectedAnswer({.selectedItem = formed,
                                          .correct = correct,
                                          .reactionTime = GetReactionTime(),
                                          .hinted = static_cast<bool>(FindComponent<Wisp>())});
}

}
