/*
 * Shows trial items as canvas objects whose places come from their parent or a grid rather than
 * from logical positions. CreateItem takes an object from the pool through TakeObject, marks it
 * active and lets ShowItem fill in text, picture and clickability. GenerateTrial and
 * GenerateGridTrial call it once per item or cell, and the state of each pooled object decides
 * whether it can be handed out again.
 */
#include "ingame/items/factories/UIItemFactory.h"

#include "core/ResourceList.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {
namespace {

/// Without an item, every part is blank.
void ShowItem(UITrialObject& object, const TrialItem* item) {
    const std::string text = item ? item->RichText() : "";
    const std::string image = item ? item->image : "";
    if (object.text) {
        object.text->sceneObject->SetActive(!text.empty());
        object.text->text = text;
        ItemFactory::SetOverrideFont(object.text, ItemFactory::OverrideFont());
    }
    if (object.itemImage) {
        // The sprite is cleared as well as hidden, so that a reused object does not hold on to an
        // earlier picture.
        object.itemImage->sceneObject->SetActive(!image.empty());
        object.itemImage->sprite = image.empty() ? nullptr : ResourceList::Instance().GetSprite(image);
    }
    if (object.selectable) object.selectable->interactable = item && item->canClick;
}

}

WENDRA_COMPONENT(UIItemFactory);

void UIItemFactory::Describe(Description<UIItemFactory>& d) {
    d.Base<ItemFactory>();
    d.Field("itemsGroup", &UIItemFactory::itemsGroup);
    d.Field("allowItemReparenting", &UIItemFactory::allowItemReparenting);
}

Ref<UITrialObject> UIItemFactory::TakeObject() {
    // Empty references go first, because the loop reads the state of each entry.
    std::erase(trialItemPool, nullptr);
    for (const Ref<BaseTrialObject>& pooled : trialItemPool) {
        if (pooled->ItemState() != TrialItemState::DEACTIVATED) continue;
        pooled->ResetTrialObject();
        SetTrialItemParent(pooled->sceneObject, true);
        return pooled.As<UITrialObject>();
    }
    const Ref<BaseTrialObject> fresh = AddPooledObject();
    SetTrialItemParent(fresh->sceneObject, true, Keep::LocalPose);
    return fresh.As<UITrialObject>();
}

Ref<BaseTrialObject> UIItemFactory::CreateItem(TrialItemPtr item) {
    const Ref<UITrialObject> object = TakeObject();
    if (!object) throw InvalidCastException("The items of a UIItemFactory must be UITrialObjects");
    // Marked at once, since TakeObject hands out whatever is still deactivated. The object is
    // switched on only after its content is set.
    object->SetItemState(TrialItemState::ACTIVE);
    if (item) object->SetItem(item);
    ShowItem(*object, item.get());
    object->sceneObject->SetActive(true);
    return object;
}

TrialObjects UIItemFactory::GenerateTrial(Trial& activeTrial, ItemClickListener) {
    TrialObjects objects;
    for (const TrialItemPtr& item : activeTrial.items)
        objects.push_back(CreateItem(item));
    return objects;
}

std::vector<Ref<UITrialObject>> UIItemFactory::GenerateGridTrial(const TrialItems& trialItems, GridLayoutGroup& grid,
                                                                 bool fillGrid) {
    // The smallest square that holds all items, but at least 2 by 2: 5 items give a side of 3.
    const int side = std::max(2, Math::CeilToInt(std::sqrt(trialItems.size())));
    // Must precede the new count, as it needs the old one. Two columns of 300 become three of 200,
    // and the grid keeps its width.
    grid.cellSize *= static_cast<float>(grid.constraintCount) / side;
    grid.constraintCount = side;

    TrialItems cells = trialItems;
    if (fillGrid) cells.resize(side * side);
    std::vector<Ref<UITrialObject>> objects;
    for (const TrialItemPtr& item : cells) {
        const Ref<BaseTrialObject> object = CreateItem(item);
        // Assigned even when empty, because CreateItem leaves the holder alone without an item.
        // Filler cells then leave the active objects, so they do not count as part of the trial.
        object->GetItemHolder()->item = item;
        if (!item) std::erase(activeTrialObjects, object);
        objects.push_back(object.As<UITrialObject>());
    }
    return objects;
}

void UIItemFactory::SetTrialItemsClickable(bool value) {
    if (itemsGroup) itemsGroup->interactable = value;
}

void UIItemFactory::SetTrialItemParent(Ref<SceneObject> item, bool activeParent, Keep keep) {
    // When reparenting is not allowed, an object that leaves the trial keeps its parent and is
    // only taken off the active list.
    if (activeParent || allowItemReparenting)
        ItemFactory::SetTrialItemParent(item, activeParent, keep);
    else
        std::erase(activeTrialObjects, item->GetComponent<BaseTrialObject>());
}

}
