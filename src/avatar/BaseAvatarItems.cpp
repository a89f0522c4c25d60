/*
 * Puts items on the figure and takes them off, with equippedItemsVisible as the record of what
 * each slot wears. SetupItems strips the figure, queues the look's items, wears the queue and
 * fills bare slots with defaults. WearItem first removes what the new item covers, then clones it
 * onto its bone and records it; UnWearItem undoes this. The hair, hat and colour code looks items
 * up in that record, so it must be changed before they are called.
 */
#include "avatar/BaseAvatar.h"
#include "avatar/items/WearableItem.h"
#include "avatar/items/WearableItems.h"
#include "avatar/model/BoneSync.h"
#include "avatar/model/NewAvatarCustomization.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

namespace {

// Items of these slots need a second, mirrored copy for the other side, unless one model covers
// both.
constexpr AvatarSlot PAIRED_SLOTS = AvatarSlot::gloves | AvatarSlot::shoes;
// A change to either one can alter how the hair is flattened and where the hat rests.
constexpr AvatarSlot HAIR_AND_HAT = AvatarSlot::hair | AvatarSlot::hat;

/// It is hidden at once, so that nothing finds or paints it in the rest of the frame.
void Discard(Ref<SceneObject> object) {
    // DestroyItem passes on the result of a search that may find no mirror copy.
    if (!object) return;
    object->SetActive(false);
    Destroy(object);
}

}

void BaseAvatar::SetupItems(bool updateColorsImmediately) {
    ClearEquippedItems();
    QueueEquippedItems();
    // Colours wait until the defaults are on too, so the figure is painted at most once.
    WearPendingItems(false);
    WearDefaultItems(updateColorsImmediately);
    updated |= Items;
}

void BaseAvatar::QueueEquippedItems() {
    // A reference, so the identifiers that fail below are dropped from the look itself. Items in
    // forbidden slots are only left off and stay in the look.
    std::vector<int32_t>& equipped = avatarCustomization->GetEquippedItems();
    std::vector<int32_t> missing;
    // With 7 and 9 in the list and a template X already waiting, the queue becomes 7, X and then
    // 9, 7, X, so X goes on last.
    for (const int32_t itemID : equipped) {
        try {
            const Ref<SceneObject> itemPrefab = WearableItems::Instance().GetPrefab(itemID);
            const Ref<WearableItem> item = itemPrefab ? itemPrefab->GetComponent<WearableItem>() : nullptr;
            // The first of the list is put on last, and so wins a slot that several want.
            if (item && !HasAny(item->slot, forbiddenSlots)) itemsToWear.insert(itemsToWear.begin(), itemPrefab);
        } catch (const Exception& problem) {
            Log::Warning("Got exception while equipping item ID {}, ignoring..", itemID);
            Log::Warning("{}", problem.what());
            missing.push_back(itemID);
        }
    }
    // Erased in a second pass, because erasing from the list while the loop above walks it would
    // invalidate its iterators.
    for (const int32_t itemID : missing) {
        Log::Info(" - Unequip missing item {}", itemID);
        std::erase(equipped, itemID);
    }
}

void BaseAvatar::WearPendingItems(bool updateColors) {
    // The queue is emptied before anything is worn, so each entry is used for one dressing only
    // and the loop walks a list that nobody else can change.
    for (const Ref<SceneObject>& itemPrefab : std::exchange(itemsToWear, {})) {
        if (itemPrefab)
            WearItem(itemPrefab, false, updateColors);
        else
            Log::Warning("Null entry in itemsToWear");
    }
}

void BaseAvatar::ClearEquippedItems() {
    // Starts again from the first entry each time, since UnWearItem erases from the map.
    while (!equippedItemsVisible.empty())
        UnWearItem(equippedItemsVisible.begin()->first, false);
}

void BaseAvatar::WearDefaultItems(bool updateColors) {
    using enum AvatarSlot;
    // Filled one after another, so a default that also uses a later slot keeps that slot from
    // getting its own.
    for (const AvatarSlot slot : {hands, feet, hair, shirt, pants})
        SetDefaultSlot(slot);
    if (updateColors) UpdateColors();
}

void BaseAvatar::SetDefaultSlot(AvatarSlot slot) {
    for (const auto& [wornSlot, worn] : equippedItemsVisible) {
        // Looks at all the slots an item uses, not only the one it is filed under: an item in the
        // shirt slot that also uses pants keeps the default pants off.
        if (worn && HasAny(worn->UsedSlots(), slot)) return;
    }
    // A default that cannot be worn leaves its slot bare, but must not stop the other slots from
    // being filled.
    try {
        WearItem(DefaultItems::GetDefaulSlotItemID(slot, avatarCustomization->Gender()));
    } catch (const Exception& problem) {
        Log::Error("Couldn't set default item for slot {}", slot);
        Log::Exception(problem);
    }
}

Ref<WearableItem> BaseAvatar::GetEquippedVisibleItem(AvatarSlot slot) const {
    const auto worn = equippedItemsVisible.find(slot);
    return worn == equippedItemsVisible.end() ? nullptr : worn->second;
}

void BaseAvatar::WearItem(int32_t itemID) {
    if (const auto itemPrefab = WearableItems::Instance().GetPrefab(itemID)) WearItem(itemPrefab, false, false);
}

Ref<SceneObject> BaseAvatar::WearItem(Ref<SceneObject> itemPrefab, bool saveToProfile, bool updateColors) {
    // Checked on the template, before anything is taken off, so a bad template throws and leaves
    // the outfit as it was.
    const Ref<WearableItem> definition = itemPrefab->GetComponent<WearableItem>();
    if (!definition)
        throw ArgumentException(fmt::format("Item \"{}\" does not contain WearableItem component!", itemPrefab->name));
    const AvatarSlot slot = definition->slot;

    const bool removed = TakeOffCoveredItems(*definition, saveToProfile);
    const Ref<WearableItem> item = CreateItem(itemPrefab, GetBone(slot), Math::ONE);
    // A model bound to the whole armature follows both hands or feet by itself, so a mirror copy
    // would double it.
    const bool coversBothSides = IsNewAvatarModel() && item->syncWithAvatarBones;
    if (HasAny(slot, PAIRED_SLOTS) && !coversBothSides) WearMirrorItem(slot, itemPrefab);
    ShowClothModel(*item);
    // Must come before the hair check and the defaults: WearDefaultItems calls back into WearItem,
    // and without this entry it would take the slot for a bare one.
    equippedItemsVisible[slot] = item;
    if (saveToProfile && itemEquipListener) itemEquipListener(*item, true);

    if (HasAny(slot, HAIR_AND_HAT)) CheckHairClipping();
    // An item taken off may have used more slots than the new one fills.
    if (removed) WearDefaultItems(false);
    if (updateColors) UpdateColors();
    if (slot == AvatarSlot::head) SetHeadActive(false);
    // Set before SetHeadItemPosition, which would otherwise miss the new hair and rest the hat on
    // the head alone.
    if (slot == AvatarSlot::hair) hairCollider = item->GetComponentInChildren<Collider>();
    if (HasAny(slot, HAIR_AND_HAT)) SetHeadItemPosition();
    return item->sceneObject;
}

bool BaseAvatar::TakeOffCoveredItems(const WearableItem& item, bool saveToProfile) {
    // Hiding a slot other than its own is reason enough for the caller to go over the defaults,
    // even if nothing worn comes off.
    bool removed = HasAny(item.hideSlots, ~item.slot);
    // Goes through the enum's values and not the map, because UnWearItem erases map entries on the
    // way.
    for (const AvatarSlot slot : EnumValues<AvatarSlot>()) {
        const Ref<WearableItem> worn = GetEquippedVisibleItem(slot);
        if (worn && HasAny(worn->UsedSlots(), item.UsedSlots())) removed |= UnWearItem(slot, saveToProfile);
    }
    // Ears are part of the face model, so they are hidden here and shown again by UnWearItem.
    if (newAvatarCustomization && HasAny(item.hideSlots, AvatarSlot::ears))
        newAvatarCustomization->GetActiveEars()->SetActive(false);
    return removed;
}

Ref<WearableItem> BaseAvatar::CreateItem(Ref<SceneObject> itemPrefab, Ref<SceneObject> bone, Vec3 scale) {
    const Ref<WearableItem> item = Clone(itemPrefab, bone)->GetComponent<WearableItem>();
    item->transform->SetLocalPosition(Math::ZERO);
    item->transform->SetLocalRotation(Math::NO_ROTATION);
    item->transform->SetLocalScale(scale);
    // Done before the layer and the bones are set, so that those steps deal only with the models
    // that stay.
    DestroyUnneededModels(*item);
    GameObjectExtensions::SetLayerRecursively(item->sceneObject, sceneObject->layer);
    SyncBones(*item);
    return item;
}

void BaseAvatar::WearMirrorItem(AvatarSlot slot, Ref<SceneObject> itemPrefab) {
    // The negative x scale turns a left piece into a right one. The copy is not recorded in the
    // map; DestroyItem finds it by name under the mirror bone.
    CreateItem(itemPrefab, GetMirrorBone(slot), {-1, 1, 1});
}

void BaseAvatar::DestroyUnneededModels(WearableItem& item) const {
    if (!IsNewAvatarModel()) {
        DestroyNow(item.newModel);
        for (const Ref<SceneObject>& model : item.legacyModels)
            model->SetActive(true);
    } else if (item.newModel && !item.legacyModels.empty()) {
        // Old models go only when there is a new one to replace them. The list is emptied as well,
        // so that it holds no destroyed objects.
        for (const Ref<SceneObject>& model : std::exchange(item.legacyModels, {}))
            DestroyNow(model);
        item.newModel->SetActive(true);
    }
}

void BaseAvatar::SyncBones(WearableItem& item) const {
    // Other items are not bound to the armature and simply hang from their bone.
    if (!IsNewAvatarModel() || !item.newModel || !item.syncWithAvatarBones) return;
    BoneSync::PerformBoneSync(item.newModel, item.newModel->GetComponentInChildren<SkinnedMeshRenderer>(), armature,
                              true);
}

void BaseAvatar::ShowClothModel(const WearableItem& item) {
    const auto* standIn = dynamic_cast<const DefaultModelItem*>(&item);
    // On the legacy model such an item stands for a part of the figure itself, which is switched
    // on instead of adding a mesh.
    if (IsNewAvatarModel() || !standIn || standIn->defaultModel == ClothModel::None) return;
    const Ref<SceneObject> part = GetClothModel(standIn->defaultModel);
    if (!part)
        throw InvalidOperationException(fmt::format("Item \"{}\" cloth model not found!", item.sceneObject->name));
    if (standIn->clothMaterial) {
        part->GetComponent<Renderer>()->SetSharedMaterial(standIn->clothMaterial);
        // The material has just been replaced, so the skin colour has to be set again, on this
        // part alone.
        UpdateSkinColor(part->GetComponentsInChildren<Renderer>());
    }
    part->SetActive(true);
    GameObjectExtensions::SetLayerRecursively(part, sceneObject->layer);
}

Ref<SceneObject> BaseAvatar::GetClothModel(ClothModel model) const {
    // Follows the order of ClothModel's values, counted from 1: value 4 gives index 3, "Pants".
    constexpr const char* PART_NAMES[] = {"Shirt", "Dress", "Hands", "Pants", "Feet"};
    if (model == ClothModel::None) return nullptr;
    // Among the model's own children: a worn item may have a part of the same name.
    return modelInstance->FindChild(PART_NAMES[static_cast<int>(model) - 1]);
}

bool BaseAvatar::UnWearItem(AvatarSlot slot, bool saveToProfile) {
    const Ref<WearableItem> item = GetEquippedVisibleItem(slot);
    // Erased first, so that the hair and hat checks below no longer find the item; the local
    // reference still serves the listener and the clean-up.
    equippedItemsVisible.erase(slot);
    if (item) {
        if (saveToProfile && itemEquipListener) itemEquipListener(*item, false);
        // The item's hideSlots are still read after this, which relies on Discard hiding the
        // object now and destroying it later.
        DestroyItem(*item);
    }
    if (HasAny(slot, HAIR_AND_HAT)) CheckHairClipping();
    if (slot == AvatarSlot::head) SetHeadActive(true);
    // Cleared before the hat is placed again, so that the ray is not cast at hair that has come
    // off.
    if (slot == AvatarSlot::hair) hairCollider = nullptr;
    if (item && newAvatarCustomization && HasAny(item->hideSlots, AvatarSlot::ears))
        newAvatarCustomization->GetActiveEars()->SetActive(true);
    if (HasAny(slot, HAIR_AND_HAT)) SetHeadItemPosition();
    return static_cast<bool>(item);
}

void BaseAvatar::DestroyItem(WearableItem& item) {
    if (const auto* standIn = dynamic_cast<DefaultModelItem*>(&item); standIn && !IsNewAvatarModel()) {
        // Only switched off, because the part belongs to the figure and a later item may need it
        // again.
        if (const Ref<SceneObject> part = GetClothModel(standIn->defaultModel)) part->SetActive(false);
    }
    if (HasAny(item.slot, PAIRED_SLOTS))
        Discard(TransformExtensions::FindOnlyActive(GetMirrorBone(item.slot), item.sceneObject->name));
    Discard(item.sceneObject);
}

}
