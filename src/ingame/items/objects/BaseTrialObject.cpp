/*
 * Keeps the state, the item and the sound of an answer object, whatever it is drawn with.
 * SetItemState turns a change of state into a call of a subclass's hook, while the item itself
 * lives in an ItemHolder on the same scene object. The loaded sound is kept until the item changes
 * or the base's Deactivate runs.
 */
#include "ingame/items/objects/BaseTrialObject.h"

#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/objects/DelayedTrialItemResetter.h"

namespace WendraGame {

WENDRA_COMPONENT(ItemHolder);

void BaseTrialObject::Describe(Description<BaseTrialObject>& d) {
    d.Field("text", &BaseTrialObject::text);
    d.Field("particleRadiusOverride", &BaseTrialObject::particleRadiusOverride);
}

void BaseTrialObject::SetItemState(TrialItemState value) {
    // The new state is stored before the hook runs, because hooks such as SpriteTrialObject's read
    // it back through ItemState. Setting the present state again calls no hook.
    if (std::exchange(itemState, value) == value) return;
    switch (value) {
    case TrialItemState::ACTIVE: return Activate();
    case TrialItemState::DISABLED: return Disable();
    case TrialItemState::DEACTIVATED: return Deactivate();
    }
}

Ref<ItemHolder> BaseTrialObject::GetItemHolder() const {
    if (!itemHolder) itemHolder = sceneObject->GetOrAddComponent<ItemHolder>();
    return itemHolder;
}

TrialItemPtr BaseTrialObject::Item() const {
    return GetItemHolder()->item;
}

void BaseTrialObject::SetItem(TrialItemPtr item) {
    // Setting the same item again keeps the clip that was loaded for it.
    if (item != Item()) soundClip = nullptr;
    GetItemHolder()->item = std::move(item);
}

bool BaseTrialObject::IsTarget() const {
    const TrialItemPtr item = Item();
    return item && item->IsTarget();
}

bool BaseTrialObject::TextEnabled() const {
    return text && text->sceneObject->ActiveSelf();
}

void BaseTrialObject::SetTextEnabled(bool value) {
    if (text) text->sceneObject->SetActive(value);
}

AudioClipPtr BaseTrialObject::SoundClip() {
    const TrialItemPtr item = Item();
    if (soundClip || !item) return soundClip;
    try {
        if (const std::optional<RandomSound> sound = item->FirstItemSound())
            soundClip = BaseSoundEngine::LoadClip(*sound);
    } catch (const std::exception& error) {
        // A failed load leaves the clip null, so the next call tries again.
        Log::Error("No sound found for item {}: {}", item->name, error.what());
    }
    return soundClip;
}

void BaseTrialObject::Deactivate() {
    soundClip = nullptr;
    sceneObject->SetActive(false);
}

void BaseTrialObject::ResetTrialObject() {
    // A wait that went on running could reset the object after it had been given its next item.
    if (const Ref<DelayedTrialItemResetter> resetter = GetComponent<DelayedTrialItemResetter>())
        resetter->StopDelayedReset();
    SetItemState(TrialItemState::DEACTIVATED);
}

}
