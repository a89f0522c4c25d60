/*
 * Hides a trial's answers during a pause and brings them back afterwards, in five interchangeable
 * ways behind one method. A call with visible false hides, and one with true shows. The holder,
 * canvas group and UI item variants note the state as they hide and can put it back, so for them a
 * hide has to come before its show. The label variant just switches, and the custom one only
 * raises events.
 */
#include "ingame/items/ItemPauseDisablers.h"

#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"
#include "ingame/items/objects/UITrialObject.h"

namespace WendraGame {

WENDRA_COMPONENT(ItemTextPauseDisabler);

void ItemTextPauseDisabler::SetTrialItemsVisible(Ref<SceneObject>, const TrialObjects& itemObjects, bool visible) {
    for (const Ref<BaseTrialObject>& object : itemObjects) {
        // Inactive children are searched too, so a label is found even while its object is off. A
        // label in the world is switched through its renderer, another one as a component.
        const Ref<Label> label = object->GetComponentInChildren<Label>(Inactive::Include);
        if (const Ref<WorldLabel> inWorld = label.As<WorldLabel>())
            inWorld->renderer->SetEnabled(visible);
        else if (label)
            label->SetEnabled(visible);
    }
}

WENDRA_COMPONENT(ItemHolderPauseDisabler);

void ItemHolderPauseDisabler::SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects&, bool visible) {
    if (!itemsHolder) return;
    // A holder that was already inactive before the pause stays so after it. Hides and shows have
    // to alternate: a second hide in a row would note the holder as inactive, and the next show
    // would leave it that way.
    if (!visible) itemsHolderActiveBeforePause = itemsHolder->ActiveSelf();
    itemsHolder->SetActive(visible && itemsHolderActiveBeforePause);
}

WENDRA_COMPONENT(CanvasGroupPauseDisabler);

void CanvasGroupPauseDisabler::Describe(Description<CanvasGroupPauseDisabler>& d) {
    d.Field("canvasGroup", &CanvasGroupPauseDisabler::canvasGroup);
}

void CanvasGroupPauseDisabler::SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects&, bool visible) {
    // The holder serves only as a condition here; it is the canvas group that changes.
    if (!itemsHolder || !canvasGroup) return;
    if (visible) {
        canvasGroup->alpha = alphaBeforePause;
        canvasGroup->interactable = interactable;
        canvasGroup->blocksRaycasts = blockRaycasts;
    } else {
        // Only the alpha is changed by hiding. The two flags are noted and written back on the
        // show, which undoes changes made to them during the pause.
        alphaBeforePause = std::exchange(canvasGroup->alpha, 0);
        interactable = canvasGroup->interactable;
        blockRaycasts = canvasGroup->blocksRaycasts;
    }
}

WENDRA_COMPONENT(UIItemPauseDisabler);

void UIItemPauseDisabler::Describe(Description<UIItemPauseDisabler>& d) {
    d.Field("controlItemBackground", &UIItemPauseDisabler::controlItemBackground);
    d.Field("controlItemInteractability", &UIItemPauseDisabler::controlItemInteractability);
    d.Field("restoreItemState", &UIItemPauseDisabler::restoreItemState);
}

void UIItemPauseDisabler::SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects& itemObjects,
                                               bool visible) {
    if (!itemsHolder) return;
    // States are matched to items by index, so the list must keep its order between hide and show.
    // An item of another type leaves a default entry, which keeps the later indices right.
    if (!visible) itemStates.assign(itemObjects.size(), {});

    for (size_t index = 0; index < itemObjects.size(); ++index) {
        const Ref<UITrialObject> item = itemObjects[index].As<UITrialObject>();
        if (!item) {
            Log::Warning("UIItemPauseDisabler should only be used with UITrialObjects!");
        } else if (visible && restoreItemState) {
            Restore(*item, index);
        } else {
            if (!visible) itemStates[index] = StateOf(*item);
            Show(*item, visible);
        }
    }
}

UIItemPauseDisabler::ItemState UIItemPauseDisabler::StateOf(const UITrialObject& item) {
    // A part that the item lacks is noted as false; Restore skips it by the same null checks. The
    // label's own switch and the item's TextEnabled are noted separately, since they can differ.
    return {.imageEnabled = item.itemImage && item.itemImage->Enabled(),
            .textEnabled = item.text && item.text->Enabled(),
            .textGOActive = item.TextEnabled(),
            .backgroundEnabled = item.itemBackground && item.itemBackground->Enabled(),
            .interactable = item.selectable && item.selectable->interactable};
}

void UIItemPauseDisabler::Show(UITrialObject& item, bool visible) const {
    if (item.itemImage) item.itemImage->SetEnabled(visible);
    item.SetTextEnabled(visible);
    // The two control flags limit Show only. Restore writes back the background and the
    // interactability whatever the flags say.
    if (item.itemBackground && controlItemBackground) item.itemBackground->SetEnabled(visible);
    if (item.selectable && controlItemInteractability) item.selectable->interactable = visible;
}

void UIItemPauseDisabler::Restore(UITrialObject& item, size_t index) const {
    // Reached when the list has grown since the hide, or nothing was hidden before. With 3 noted
    // states, a fourth item has index 3 and is shown by Show instead.
    if (index >= itemStates.size()) {
        Log::Error("Invalid item index: {}", index);
        return Show(item, true);
    }
    const ItemState& state = itemStates[index];
    if (item.itemImage) item.itemImage->SetEnabled(state.imageEnabled);
    if (item.text) item.text->SetEnabled(state.textEnabled);
    item.SetTextEnabled(state.textGOActive);
    if (item.itemBackground) item.itemBackground->SetEnabled(state.backgroundEnabled);
    if (item.selectable) item.selectable->interactable = state.interactable;
}

WENDRA_COMPONENT(CustomItemPauseDisabler);

void CustomItemPauseDisabler::Describe(Description<CustomItemPauseDisabler>& d) {
    d.Field("onSetVisible", &CustomItemPauseDisabler::onSetVisible);
}

void CustomItemPauseDisabler::SetTrialItemsVisible(Ref<SceneObject>, const TrialObjects& itemObjects, bool visible) {
    // Listeners that need the items are called before those that take only the flag.
    onSetTrialItemsVisible.Raise(itemObjects, visible);
    onSetVisible.Raise(visible);
}

}
