#pragma once

#include "economy/cards/BaseInventory.h"

namespace WendraGame {

class InventoryHandler;

/// A module's opener of its inventory panel. While the panel is open the module's own content is hidden, and the
/// module's exit button and Escape close the panel instead of leaving the module.
class InventoryActivator : public Component {
public:
    static void Describe(Description<InventoryActivator>& d);

    bool IsInventoryOpen() const;
    BaseInventory::InventoryTab CurrentTab() const;
    void OpenInventory(BaseInventory::InventoryTab tab);
    /// "Cards", "Wearables" or "Pets", in any case; another name throws.
    void OpenInventoryTab(const std::string& tabName);
    void CloseInventory();
    /// For the exit button: closes the panel when it is open, else leaves the module.
    void ExitClicked();

    Ref<InventoryHandler> inventory;
    /// The module's own content, hidden while the panel is open.
    std::vector<Ref<SceneObject>> module;
    Event<> InventoryOpenedListeners;
    Event<> InventoryClosedListeners;

protected:
    void OnDestroy() override;

private:
    bool OnEscPressed();
};

/// Shows the buttons that lead into the inventory only while there is something behind them: the inventory button for
/// ordinary cards, the avatar button for wearables and colours beyond the default ones, the pets button for pets.
class AvatarButtonManager : public Component {
public:
    static void Describe(Description<AvatarButtonManager>& d);

    /// Whoever adds or uses cards calls this, so that a button shows as soon as there is something behind it.
    static void UpdateButtonsAvailability();
    void UpdateButtonAvailability();

    Ref<SceneObject> inventoryButton;
    Ref<SceneObject> avatarButton;
    Ref<SceneObject> petsButton;
    Ref<InventoryActivator> InventoryActivatorNew;
    bool excludeDefaultColors = true;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void InventoryChanged() { UpdateButtonAvailability(); }
};

}
