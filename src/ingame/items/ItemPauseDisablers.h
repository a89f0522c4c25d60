// The ways in which a trial's answers are hidden while the game is paused. A scene picks the one that suits its items.
#pragma once

#include "engine/scene/Event.h"
#include "ingame/items/objects/BaseTrialObject.h"

namespace WendraGame {

class CanvasGroup;
class UITrialObject;

class BaseItemPauseDisabler : public Component {
public:
    /// Called by the item factory on a pause and on its end, while the factory has active objects.
    virtual void SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects& itemObjects, bool visible) = 0;
};

/// Hides each answer's label.
class ItemTextPauseDisabler : public BaseItemPauseDisabler {
public:
    void SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects& itemObjects, bool visible) override;
};

/// Deactivates the answers' holder.
class ItemHolderPauseDisabler : public BaseItemPauseDisabler {
public:
    void SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects& itemObjects, bool visible) override;

private:
    bool itemsHolderActiveBeforePause = true;
};

/// Makes a canvas group transparent.
class CanvasGroupPauseDisabler : public BaseItemPauseDisabler {
public:
    static void Describe(Description<CanvasGroupPauseDisabler>& d);

    void SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects& itemObjects, bool visible) override;

    Ref<CanvasGroup> canvasGroup;

private:
    float alphaBeforePause = 1;
    bool interactable = true;
    bool blockRaycasts = true;
};

/// Hides the parts of each UITrialObject.
class UIItemPauseDisabler : public BaseItemPauseDisabler {
public:
    static void Describe(Description<UIItemPauseDisabler>& d);

    void SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects& itemObjects, bool visible) override;

    bool controlItemBackground = true;
    bool controlItemInteractability = true;
    /// Each part comes back as it was; otherwise all are shown.
    bool restoreItemState = false;

private:
    struct ItemState {
        bool imageEnabled = false;
        bool textEnabled = false;
        bool textGOActive = false;
        bool backgroundEnabled = false;
        bool interactable = false;
    };

    static ItemState StateOf(const UITrialObject& item);
    void Show(UITrialObject& item, bool visible) const;
    void Restore(UITrialObject& item, size_t index) const;

    std::vector<ItemState> itemStates;
};

/// Leaves the hiding to the listeners of its events.
class CustomItemPauseDisabler : public BaseItemPauseDisabler {
public:
    static void Describe(Description<CustomItemPauseDisabler>& d);

    void SetTrialItemsVisible(Ref<SceneObject> itemsHolder, const TrialObjects& itemObjects, bool visible) override;

    Event<const TrialObjects&, bool> onSetTrialItemsVisible;
    Event<bool> onSetVisible;
};

}
