#pragma once

#include "economy/cards/BaseInventory.h"
#include "engine/base/Math.h"
#include "engine/input/PointerEvent.h"

namespace WendraGame {

class Camera;
class CanvasLabel;
class Image;
class InventoryHandler;
class InventoryItem;
class PlayerAvatar;
class RectTransform;

/// The inventory's info panel has two halves: the large card for the cards tab, and the figure with its pet for the
/// wearables and pets tabs. This shows the half the tab needs and puts the equip popup away.
class InventoryInfoPanelSwitcher : public Component {
public:
    static void Describe(Description<InventoryInfoPanelSwitcher>& d);

    void ShowHideObjects(bool showCardRelated, bool showAvatarRelated) const;
    void SwitchTab(BaseInventory::InventoryTab tab) const;

    Ref<SceneObject> cardRelated;
    Ref<SceneObject> avatarRelated;
    Ref<SceneObject> colorChooser;
    Ref<SceneObject> wearableEquipPopup;
};

/// The child's own figure in the inventory's info panel, which the wearables are put on while the inventory is open.
/// It stands on a stage far from everything else, on a layer of its own, and the stage's camera films it into this
/// picture. It is the inventory's `panelAvatar` and its activator's `inventoryAvatar` unless the scene gives others,
/// and, being the only figure tagged "Player" that is shown meanwhile, the one that a wearable card dresses.
class InventoryFigure : public Component {
public:
    static void Describe(Description<InventoryFigure>& d);

    Ref<PlayerAvatar> Avatar() const { return avatar; }

    /// Cloned as a root object of the scene the inventory opens in.
    Ref<SceneObject> stageTemplate;
    /// Of the picture, in pixels.
    Vec2 pictureSize{512, 640};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Only the stage's own light shines on the figure.
    void KeepOtherLightsOff() const;

    Ref<SceneObject> stage;
    Ref<PlayerAvatar> avatar;
};

/// The bar along the inventory's bottom edge: as wide as the inventory, and as tall as its row of buttons with
/// `padding` to spare. It takes its size once, when it is first shown.
class InventoryBottomPanel : public Component {
public:
    static void Describe(Description<InventoryBottomPanel>& d);

    Ref<RectTransform> buttonsPanel;
    /// In canvas units.
    float padding = 0;

protected:
    void OnStart() override;

private:
    Ref<RectTransform> _transform;
    Ref<RectTransform> parent;
};

/// A tip with a tile's title, description and picture, placed beside the tile and kept inside the camera's view.
/// A tap on it hides it.
class TooltipPanel : public Component, public ClickHandler {
public:
    static void Describe(Description<TooltipPanel>& d);

    /// Hides the tip when either is missing.
    void ShowItemTooltip(Ref<RectTransform> tr, Ref<InventoryItem> item);
    void OnPointerClick(PointerEvent& event) override;

    Ref<CanvasLabel> title;
    Ref<CanvasLabel> description;
    Ref<Image> picture;
    /// Keeps the tip inside its orthographic view; optional.
    Ref<Camera> renderingCamera;

protected:
    void OnCreate() override;
};

/// Offers the inventory's use button for a card that can be used from the inventory itself.
class CardUseHandler : public Component {
public:
    static void Describe(Description<CardUseHandler>& d);

    Ref<InventoryHandler> inventory;

protected:
    void OnCreate() override;

private:
    void CardChanged(Ref<Card> card);
};

}
