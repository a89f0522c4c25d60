/*
 * Passes the request for a wisp target on to the game, which must be an ITextClickingModule; for
 * another game it throws.
 */
#include "ingame/trial/TextClickingTrialBehaviour.h"

#include "engine/scene/Description.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

WENDRA_COMPONENT(TextClickingTrialBehaviour);

Ref<WispTarget> TextClickingTrialBehaviour::GetWispTarget() {
    const Ref<ITextClickingModule> module = baseModule.As<ITextClickingModule>();
    if (!module) throw InvalidCastException(baseModule->ClassName() + " is not an ITextClickingModule");
    return module->GetWispTarget();
}

}
