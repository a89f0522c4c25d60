#pragma once

#include "economy/cards/BaseInventory.h"

#include <vector>

namespace WendraGame {

class Button;
class InventoryHandler;
class PlayerAvatar;
class Scene;

/// Sits on a module's exit button: while the inventory is open the button and Escape close the inventory instead of
/// leaving the module, and while a used card plays its effect the button cannot be pressed.
class ExitInventoryNotifier : public Component {
public:
    static void Describe(Description<ExitInventoryNotifier>& d);

    bool IsInventoryLoaded() const;
    /// The exit button's click.
    void OnClick();
    void NotifyExit() { ClickedListeners.Raise(); }

    Ref<BaseInventory> inventory;
    Event<> ClickedListeners;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool OnEscPressed();
    void CardActivated(Ref<Card> card);
    void CardChanged(Ref<Card>);
    void SetClickable(bool clickable) const;

    bool isInventoryActive = false;
    Ref<Button> exitButton;
};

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

    /// Takes the module avatar's look for the inventory's own avatar, when both are there; false without a module
    /// avatar.
    bool FindModuleAvatar();
    Ref<PlayerAvatar> ModuleAvatar() const { return moduleAvatar; }
    /// The test robot's mark on the exit button, found or added on first use; empty without an exit button.
    Ref<Component> GetExitButtonRobot();

    Ref<InventoryHandler> inventory;
    /// The module's own content, hidden while the panel is open.
    std::vector<Ref<SceneObject>> module;
    /// The module's exit button, with an ExitInventoryNotifier; optional.
    Ref<SceneObject> exitButton;
    /// Ends the avatar's growing; hidden while the panel is open.
    Ref<SceneObject> revertAvatarScaleButton;
    std::vector<Ref<SceneObject>> enableOnActivation;
    std::vector<Ref<SceneObject>> enableOnDeactivation;
    std::vector<Ref<SceneObject>> disableOnActivation;
    std::vector<Ref<SceneObject>> disableOnDeactivation;
    /// How often the test robot taps the exit button, against its other targets, while the panel is closed; while it
    /// is open the button weighs 1, so that the robot finds its way out of the panel.
    float robotExitButtonRestoreProbability = 0;
    /// The inventory's own figure, if it has one; it shows and changes the module avatar's look.
    Ref<PlayerAvatar> inventoryAvatar;
    Event<> InventoryOpenedListeners;
    Event<> InventoryClosedListeners;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool OnEscPressed();
    void HandleInventoryExitButtonClicked() { CloseInventory(); }
    static void Show(const std::vector<Ref<SceneObject>>& objects, bool shown);
    void StopAvatarScaling(bool stop) const;
    void SetExitButtonRobotProbability(float probability);

    Ref<PlayerAvatar> moduleAvatar;
    Ref<Component> exitButtonRobot;
    Ref<Scene> activeScene;
};

/// Shows the buttons that lead into the inventory only while there is something behind them: the inventory button for
/// ordinary cards, the avatar button for wearables and colours beyond the default ones, the pets button for pets.
class AvatarButtonManager : public Component {
public:
    static void Describe(Description<AvatarButtonManager>& d);

    /// Whoever adds or uses cards calls this, so that a button shows as soon as there is something behind it.
    static void UpdateButtonsAvailability();
    /// Also keeps the module's menu and exit buttons in step with the inventory: while it is open the menu button
    /// hides and the exit button, which closes it, shows. `checkMenuButtonStatus` first notes the menu button's state.
    void UpdateButtonAvailability(bool checkMenuButtonStatus = false);
    /// Lights the button of the inventory's tab.
    void SwitchTab(BaseInventory::InventoryTab tab);

    Ref<SceneObject> exitButton;
    Ref<SceneObject> menuButton;
    Ref<SceneObject> inventoryButton;
    Ref<SceneObject> avatarButton;
    /// Shown only while the inventory is open on the wearables; it carries a toggle.
    Ref<SceneObject> avatarColorsButton;
    Ref<SceneObject> petsButton;
    Ref<InventoryActivator> InventoryActivatorNew;
    bool excludeDefaultColors = true;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void InventoryOpened() { UpdateButtonAvailability(true); }
    void InventoryClosed();
    void FindButton(Ref<SceneObject>& button, std::string_view name, Ref<SceneObject>& highlight);
    void SwitchOffColorsToggle() const;

    Ref<SceneObject> inventoryButtonHilight;
    Ref<SceneObject> avatarButtonHilight;
    Ref<SceneObject> petsButtonHilight;
    bool wasMenuButtonEnabled = false;
    /// False in a level selector, where the menu button stands in for the exit button.
    bool showMenuAndExit = true;
};

}
