/*
 * Lets an answer object wait on a routine of its own and then hands it to its factory, or has it
 * reset itself. The static entry point leaves objects alone that are already in the pool, and puts
 * the resetter component on the target when it has none.
 */
#include "ingame/items/objects/DelayedTrialItemResetter.h"

#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/BaseItemFactory.h"

namespace WendraGame {
namespace {

void Reset(Ref<BaseTrialObject> trialObject, Ref<BaseItemFactory> factory) {
    // A target without a BaseTrialObject also gets this far, and nothing happens to it.
    if (!trialObject) return;
    if (factory)
        factory->ResetItemObject(trialObject);
    else
        trialObject->ResetTrialObject();
}

}

WENDRA_COMPONENT(DelayedTrialItemResetter);

void DelayedTrialItemResetter::AddDelayedResetToTarget(Ref<SceneObject> target, Ref<BaseItemFactory> factory,
                                                       float delay) {
    const Ref<BaseTrialObject> trialObject = target->GetComponent<BaseTrialObject>();
    if (trialObject && trialObject->ItemState() == TrialItemState::DEACTIVATED) return;
    // An object that is switched on itself but lies under an inactive parent counts as inactive
    // too.
    if (!target->ActiveInHierarchy()) {
        Log::Warning("Item {} is disabled, resetting immediately", target->name);
        return Reset(trialObject, factory);
    }

    const Ref<DelayedTrialItemResetter> resetter = target->GetOrAddComponent<DelayedTrialItemResetter>();
    resetter->StopDelayedReset();
    resetter->resetRoutine = resetter->StartRoutine(resetter->ResetRoutine(factory, delay));
}

Routine DelayedTrialItemResetter::ResetRoutine(Ref<BaseItemFactory> factory, float delay) {
    // Zero or a negative delay skips the wait.
    if (delay > 0) co_await Seconds(delay);
    Reset(GetComponent<BaseTrialObject>(), factory);
}

}
