#pragma once

#include "ingame/items/factories/BaseItemFactory.h"

namespace WendraGame {

class BaseItemPauseDisabler;
class Font;
enum class PauseCause : int32_t;

/// The base of the factories that pool their objects: one that leaves a trial is reset and hidden, and serves a later
/// one. It also hides the answers while the game is paused, so that a pause buys no time to think.
class ItemFactory : public BaseItemFactory {
public:
    static constexpr const char* TRIAL_ITEMS_POOL_NAME = "TrialItemsPool";
    static constexpr const char* TRIAL_ITEMS_OBJ_NAME = "ActiveTrialItems";

    static void Describe(Description<ItemFactory>& d);

    /// The font resource of the current trial; empty for the labels' own.
    static const std::string& OverrideFont() { return overrideFontName; }
    static void SetOverrideFont(const std::string& name);
    /// The label keeps its font when the name is empty or unknown.
    static void SetOverrideFont(Ref<Label> label, const std::string& overrideFont);
    /// Shows the text on the object's child "Text", if it has one; that must carry a WorldLabel.
    static void SetText(Ref<SceneObject> object, const std::string& text, const std::string& overrideFont);

    /// Throws unless the kind lays out whole trials.
    TrialObjects GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) override;
    void SetTrialItemsClickable(bool value) override;
    void SetTrialItemParent(Ref<SceneObject> item, bool activeParent, Keep keep = Keep::WorldPose) override;
    void ResetItemObject(Ref<BaseTrialObject> trialObject) override;
    void ResetTrialItems() override;
    Ref<BaseTrialObject> ItemTemplate() const override { return itemTemplate; }

    /// Spares the objects that have left the trial and are still fading.
    void ResetActiveTrialItems();
    /// Moves the object into the trial, clickable and with its text, or out of it without either.
    void SetTrialItemEnabled(Ref<BaseTrialObject> trialObject, bool value);
    /// The object is the caller's from then on.
    void RemoveItemObject(Ref<BaseTrialObject> trialObject);
    /// Destroys every object that the factory has made.
    void ClearPooledItemObjects();

    /// The parents of the objects out of the trial and in it, found or made by name and shared by a scene's factories.
    Ref<SceneObject> ItemsPoolHolder();
    Ref<SceneObject> ActiveTrialItemsHolder();

    /// Every object that it has made, in use or not.
    TrialObjects trialItemPool;

    // Set in the scene.
    Ref<BaseTrialObject> itemTemplate;
    /// Any in the scene unless one is named; failing that, one that hides the labels.
    Ref<BaseItemPauseDisabler> itemPauseDisabler;
    /// What the pause disabler gets as the items' holder; the active holder unless another is named.
    Ref<SceneObject> itemsHolderToDisable;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool value, PauseCause cause);

    /// The first pooled object that is free, reset and clickable if the item is; empty when all are in use.
    Ref<BaseTrialObject> ReusePooledObject(const TrialItemPtr& item);
    /// A new copy of the template, in the pool but not yet reset.
    Ref<BaseTrialObject> AddPooledObject();
    /// Makes the object an active answer of the trial, named after its item, at the depth and with the tag of one.
    void PutInTrial(Ref<BaseTrialObject> trialObject, const TrialItemPtr& item);

private:
    static inline std::string overrideFontName;
    static inline const Font* customFont = nullptr;

    Ref<SceneObject> itemsPoolHolder;
    Ref<SceneObject> activeTrialItemsHolder;
};

/// Makes single objects, which the game places itself.
class SimpleItemFactory : public ItemFactory {
public:
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;
};

/// Makes nothing: it looks after answer objects that stand ready in the scene.
class DummyItemFactory : public ItemFactory {
public:
    static void Describe(Description<DummyItemFactory>& d);

    /// Throws.
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;

    TrialObjects initialActiveTrialObjects;

protected:
    void OnStart() override;
};

}
