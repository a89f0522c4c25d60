#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Event.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class Image;
struct Sprite;

/// Pauses play until the last menu is closed, and offers the ways out that suit the scene.
class PauseMenu : public BaseMenu {
public:
    WENDRA_NESTED_ENUM(MenuType, int32_t, InGamePauseMenu, PlayerSelectorExitMenu, LevelSelectorPauseMenu,
                       ExitConfirmationMenu, MinimalPauseMenu);

    static void Describe(Description<PauseMenu>& d);

    void OnShowMenu() override;
    void ExitToPlayerSelector();
    void CloseAllMenus();

    MenuType menuType = MenuType::InGamePauseMenu;

private:
    void ResumeGame();
    void ShowWaysOut();
    void ArrangeButtons();

    Ref<SceneObject> buttons;
    Ref<SceneObject> quitButton;
    Ref<SceneObject> changePlayerButton;
    Ref<SceneObject> exitPlayerButton;
    Ref<SceneObject> infoButton;
    Ref<Image> quitButtonIcon;
    /// For the quit button in editions that return to a map.
    std::shared_ptr<Sprite> mapSprite;
};

class SettingsMenu : public BaseMenu {
public:
    static void Describe(Description<SettingsMenu>& d);

    void OnShowMenu() override;
    void OpenPlayerSettings();
    void OpenSoundMenu();

private:
    Ref<SceneObject> playerSettingsButton;
};

/// Opens a screen's own menu: from its button, or from the keyboard's Menu key.
class OpenMenu : public Component {
public:
    static void Describe(Description<OpenMenu>& d);

    void Activate() { onActivate.Raise(); }
    void PauseMenu();
    void PlayerSelectorExitMenu();
    void LoginMenu();
    void PlayerManagerExitMenu();

    Event<> onActivate;

private:
    void OnUpdate() override;
};

}
