/*
 * Keeps a pool of answer objects and moves them between two parents, one for the running trial and
 * one for those out of it. CreateItem takes a deactivated object from the pool or clones the
 * template, and PutInTrial makes it active; ResetItemObject sends it back. The pool list holds
 * what the factory has cloned, while activeTrialObjects follows the moves made through
 * SetTrialItemParent. The override font is static and so shared by all factories, and pausing the
 * game hides or shows the active objects through the pause disabler.
 */
#include "ingame/items/factories/ItemFactory.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/text/Font.h"
#include "engine/text/WorldLabel.h"
#include "ingame/items/ItemPauseDisablers.h"
#include "ingame/wisp/WispTarget.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame {
namespace {

/// Without the destroyed ones, which also leave the list itself.
TrialObjects LastToFirst(TrialObjects& objects) {
    std::erase(objects, nullptr);
    // A copy, because the callers reset objects while walking it, and each reset erases from
    // activeTrialObjects. A list of A, B, C gives C, B, A.
    return {objects.rbegin(), objects.rend()};
}

}

void ItemFactory::Describe(Description<ItemFactory>& d) {
    d.Field("itemTemplate", &ItemFactory::itemTemplate);
    d.Field("itemPauseDisabler", &ItemFactory::itemPauseDisabler);
    d.Field("itemsHolderToDisable", &ItemFactory::itemsHolderToDisable);
    d.Field("itemsPoolHolder", &ItemFactory::itemsPoolHolder);
    d.Field("activeTrialItemsHolder", &ItemFactory::activeTrialItemsHolder);
}

void ItemFactory::OnCreate() {
    // The game may be absent, here and in OnDestroy; the factory then works without reacting to
    // pauses.
    if (Game::Instance()) Game::Instance()->PauseEvent.AddUnique(this, &ItemFactory::OnPause);
    if (!itemsHolderToDisable) itemsHolderToDisable = ActiveTrialItemsHolder();
    if (!itemPauseDisabler) itemPauseDisabler = FindComponent<BaseItemPauseDisabler>();
    // The last resort, after the disabler set in the scene and one found there, so the field is
    // filled once OnCreate is done.
    if (!itemPauseDisabler) itemPauseDisabler = sceneObject->AddComponent<ItemTextPauseDisabler>();
}

void ItemFactory::OnDestroy() {
    if (Game::Instance()) Game::Instance()->PauseEvent.Remove(this, &ItemFactory::OnPause);
    // The font is static and would outlive this factory, so it is cleared here rather than carried
    // over to the next one.
    SetOverrideFont("");
}

void ItemFactory::OnPause(bool value, PauseCause) {
    std::erase(activeTrialObjects, nullptr);
    // With no objects in the trial the disabler is not called at all, neither for the pause nor
    // for its end.
    if (itemPauseDisabler && itemsHolderToDisable && !activeTrialObjects.empty())
        itemPauseDisabler->SetTrialItemsVisible(itemsHolderToDisable, activeTrialObjects, !value);
}

Ref<SceneObject> ItemFactory::ItemsPoolHolder() {
    if (!itemsPoolHolder) itemsPoolHolder = GameObjectExtensions::FindOrCreateGameObject(TRIAL_ITEMS_POOL_NAME);
    return itemsPoolHolder;
}

Ref<SceneObject> ItemFactory::ActiveTrialItemsHolder() {
    if (!activeTrialItemsHolder)
        activeTrialItemsHolder = GameObjectExtensions::FindOrCreateGameObject(TRIAL_ITEMS_OBJ_NAME);
    return activeTrialItemsHolder;
}

void ItemFactory::SetOverrideFont(const std::string& name) {
    // The same name again costs no lookup. An unknown name is remembered too, so it is searched
    // for and warned about once, not for every label.
    if (name == overrideFontName) return;
    customFont = name.empty() ? nullptr : Font::Find(name);
    if (!customFont && !name.empty()) Log::Warning("Didn't find override font {}", name);
    overrideFontName = name;
}

void ItemFactory::SetOverrideFont(Ref<Label> label, const std::string& overrideFont) {
    if (!label) return;
    // Changes the shared override as well as this label, so OverrideFont returns this name
    // afterwards. A null label returns earlier and leaves the override alone.
    SetOverrideFont(overrideFont);
    if (customFont) label->font = customFont;
}

void ItemFactory::SetText(Ref<SceneObject> object, const std::string& text, const std::string& overrideFont) {
    const Ref<SceneObject> child = object->FindChild("Text");
    if (!child) return;
    // The child may have been hidden by an earlier use of the object.
    child->SetActive(true);
    const Ref<WorldLabel> label = child->GetComponent<WorldLabel>();
    if (!label) throw InvalidOperationException("Only a WorldLabel is supported as the Text of " + object->name);
    label->text = text;
    SetOverrideFont(label, overrideFont);
}

TrialObjects ItemFactory::GenerateTrial(Trial&, ItemClickListener) {
    throw NotSupportedException(ClassName() + " does not generate whole trials");
}

void ItemFactory::SetTrialItemsClickable(bool value) {
    // Walks a copy, since a change of state can take the object off the list. Blank objects
    // without an item are skipped, just like items that cannot be clicked.
    for (const Ref<BaseTrialObject>& object : TrialObjects(activeTrialObjects))
        if (object && object->Item() && object->Item()->canClick)
            object->SetItemState(value ? TrialItemState::ACTIVE : TrialItemState::DISABLED);
}

void ItemFactory::SetTrialItemParent(Ref<SceneObject> item, bool activeParent, Keep keep) {
    const Ref<BaseTrialObject> object = item->GetComponent<BaseTrialObject>();
    if (!activeParent)
        std::erase(activeTrialObjects, object);
    else if (object && std::ranges::count(activeTrialObjects, object) == 0)
        activeTrialObjects.push_back(object);
    item->SetParent(activeParent ? ActiveTrialItemsHolder() : ItemsPoolHolder(), keep);
}

void ItemFactory::SetTrialItemEnabled(Ref<BaseTrialObject> trialObject, bool value) {
    SetTrialItemParent(trialObject->sceneObject, value);
    trialObject->SetItemState(value ? TrialItemState::ACTIVE : TrialItemState::DISABLED);
    trialObject->SetTextEnabled(value);
}

void ItemFactory::ResetItemObject(Ref<BaseTrialObject> trialObject) {
    trialObject->ResetTrialObject();
    SetTrialItemParent(trialObject->sceneObject, false);
}

void ItemFactory::ResetTrialItems() {
    // Goes through the whole pool, so objects that left the trial but are still fading are reset
    // too, as are those that are already free.
    for (const Ref<BaseTrialObject>& object : LastToFirst(trialItemPool))
        ResetItemObject(object);
}

void ItemFactory::ResetActiveTrialItems() {
    for (const Ref<BaseTrialObject>& object : LastToFirst(activeTrialObjects))
        ResetItemObject(object);
}

void ItemFactory::RemoveItemObject(Ref<BaseTrialObject> trialObject) {
    // Taken off both lists, so no later reset, pause or clearing by this factory reaches the
    // object. It is neither destroyed nor reparented here.
    std::erase(activeTrialObjects, trialObject);
    std::erase(trialItemPool, trialObject);
}

void ItemFactory::ClearPooledItemObjects() {
    // The pool is emptied before the first object is destroyed, so nothing that runs during the
    // loop finds half-destroyed entries in it. Entries left in activeTrialObjects are dropped as
    // null later, by OnPause or LastToFirst.
    for (const Ref<BaseTrialObject>& object : std::exchange(trialItemPool, {}))
        if (object) Destroy(object->sceneObject);
}

Ref<BaseTrialObject> ItemFactory::ReusePooledObject(const TrialItemPtr& item) {
    const auto found = std::ranges::find_if(trialItemPool, [](Ref<BaseTrialObject> object) {
        // Only DEACTIVATED means free: an object that is DISABLED has left play but may still be
        // fading, and taking it would cut that short.
        return object && object->ItemState() == TrialItemState::DEACTIVATED;
    });
    if (found == trialItemPool.end()) return nullptr;

    const Ref<BaseTrialObject> object = *found;
    ResetItemObject(object);
    if (item && item->canClick) GameObjectExtensions::SetClickable(object->sceneObject, true);
    return object;
}

Ref<BaseTrialObject> ItemFactory::AddPooledObject() {
    const Ref<BaseTrialObject> object = trialItemPool.emplace_back(Clone(itemTemplate));
    object->sceneObject->SetActive(true); // a template may be kept hidden in its scene
    return object;
}

void ItemFactory::PutInTrial(Ref<BaseTrialObject> trialObject, const TrialItemPtr& item) {
    const Ref<SceneObject> object = trialObject->sceneObject;
    trialObject->SetItemState(TrialItemState::ACTIVE);
    SetTrialItemParent(object, true);
    // A blank object keeps the name it had and is given no item.
    if (item) {
        object->name = "ItemObject " + item->name;
        trialObject->SetItem(item);
    }
    GameObjectExtensions::SetObjectLayer(object, ObjectLayer::INGAME);
    object->tag = GameObjectType::INGAME;
}

WENDRA_COMPONENT(SimpleItemFactory);

Ref<BaseTrialObject> SimpleItemFactory::CreateItem(TrialItemPtr item) {
    Ref<BaseTrialObject> object = ReusePooledObject(item);
    if (!object) {
        object = AddPooledObject();
        // Brings a fresh clone to the same state as a reused one. It has to come before
        // PutInTrial, because a reset moves the object to the pool's parent and off the active
        // list.
        ResetItemObject(object);
    }
    PutInTrial(object, item);
    // A reused object already has the component from its earlier trial and does not get a second
    // one.
    object->sceneObject->GetOrAddComponent<WispTarget>();
    // Covers items of other types that carry a caption; a TEXT item's own text is not set here.
    if (item && item->itemType != ItemType::TEXT && !item->RichText().empty())
        SetText(object->sceneObject, item->RichText(), OverrideFont());
    return object;
}

WENDRA_COMPONENT(DummyItemFactory);

void DummyItemFactory::Describe(Description<DummyItemFactory>& d) {
    d.Base<ItemFactory>();
    d.Field("initialActiveTrialObjects", &DummyItemFactory::initialActiveTrialObjects);
}

void DummyItemFactory::OnStart() {
    // These objects enter the active list only, not the pool: ResetActiveTrialItems reaches them,
    // while ResetTrialItems and ClearPooledItemObjects pass them by. They also keep the parent
    // they have in the scene.
    std::ranges::copy(initialActiveTrialObjects, std::back_inserter(activeTrialObjects));
}

Ref<BaseTrialObject> DummyItemFactory::CreateItem(TrialItemPtr) {
    throw NotSupportedException("DummyItemFactory does not create items");
}

}
