#pragma once

#include "economy/cards/BaseInventory.h"
#include "engine/input/PointerEvent.h"

namespace WendraGame {

class Camera;
class CanvasLabel;
class Image;
class InventoryHandler;
class InventoryItem;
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
