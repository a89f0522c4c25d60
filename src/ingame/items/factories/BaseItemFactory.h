#pragma once

#include "adaptation/Trial.h"
#include "engine/scene/SceneObject.h"
#include "ingame/items/objects/BaseTrialObject.h"

namespace WendraGame {

/// What a trial game needs of the component that turns a trial's items into answer objects and takes them back.
class BaseItemFactory : public Component {
public:
    virtual TrialObjects GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) = 0;
    /// One active object, without a click listener. Most kinds take a null item for a blank one.
    virtual Ref<BaseTrialObject> CreateItem(TrialItemPtr item) = 0;
    /// Leaves alone the objects whose item cannot be clicked.
    virtual void SetTrialItemsClickable(bool value) = 0;
    /// Moves the object into the trial or out of it, without changing its state.
    virtual void SetTrialItemParent(Ref<SceneObject> item, bool activeParent, Keep keep = Keep::WorldPose) = 0;
    /// These return one object, or every one, to the pool.
    virtual void ResetItemObject(Ref<BaseTrialObject> trialObject) = 0;
    virtual void ResetTrialItems() = 0;
    virtual Ref<BaseTrialObject> ItemTemplate() const = 0;

    /// The objects of the current trial. Disabling or resetting one takes it off this list, so walk a copy.
    TrialObjects activeTrialObjects;
};

}
