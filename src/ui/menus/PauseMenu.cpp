/*
 * Runs the pause and settings menus and the component that opens them. OpenMenu can set `menuType`
 * before the pause menu shows; OnShowMenu then pauses play and picks the buttons by that type.
 * Play resumes through the manager's leaving event, not when the pause menu is hidden, because a
 * submenu hides it too. SettingsMenu puts the parental gate before the player's settings.
 */
#include "ui/menus/PauseMenu.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "player/PlayerHandler.h"
#include "shell/GameModule.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/front/settings/PlayerSettingsMenu.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

// Accepts null, so a layout may lack some of the buttons.
void Show(Ref<SceneObject> button, bool shown) {
    if (button) button->SetActive(shown);
}

}

WENDRA_COMPONENT(PauseMenu);
WENDRA_COMPONENT(SettingsMenu);
WENDRA_COMPONENT(OpenMenu);

void PauseMenu::Describe(Description<PauseMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("menuType", &PauseMenu::menuType);
    d.Field("buttons", &PauseMenu::buttons);
    d.Field("quitButton", &PauseMenu::quitButton);
    d.Field("changePlayerButton", &PauseMenu::changePlayerButton);
    d.Field("exitPlayerButton", &PauseMenu::exitPlayerButton);
    d.Field("infoButton", &PauseMenu::infoButton);
    d.Field("quitButtonIcon", &PauseMenu::quitButtonIcon);
    d.Field("mapSprite", &PauseMenu::mapSprite);
    d.Operation("ExitToPlayerSelector", &PauseMenu::ExitToPlayerSelector);
    d.Operation("CloseAllMenus", &PauseMenu::CloseAllMenus);
}

void PauseMenu::OnShowMenu() {
    // OnShowMenu runs again each time a submenu above closes, and AddUnique keeps that from
    // registering ResumeGame twice.
    MenuManager::Instance()->OnLeavingMenusListener.AddUnique(this, &PauseMenu::ResumeGame);
    Game::SetPaused(true, PauseCause::manual);

    const UISettings& settings = GameSettings::uiSettings;
    Show(infoButton, menuType == MenuType::LevelSelectorPauseMenu && settings.showPlayerInfoMenu);
    if (menuType == MenuType::InGamePauseMenu) Show(buttons->FindChild("SettingsButton"), false);
    if (!settings.ShowFeedbackScreen) Show(sceneObject->FindDescendant("FeedbackButton"), false);
    // Has to come before ArrangeButtons, which counts the buttons left active.
    ShowWaysOut();
    ArrangeButtons();
}

// Takes itself off the event, so later menus that close without a pause menu don't call it; the
// next OnShowMenu adds it again.
void PauseMenu::ResumeGame() {
    MenuManager::Instance()->OnLeavingMenusListener.RemoveAll(this);
    Game::SetPaused(false, PauseCause::manual);
}

// Types not named here keep the buttons as the prefab has them.
void PauseMenu::ShowWaysOut() {
    if (menuType == MenuType::MinimalPauseMenu || menuType == MenuType::LevelSelectorPauseMenu) {
        Show(quitButton, false);
        Show(changePlayerButton, menuType == MenuType::LevelSelectorPauseMenu);
    } else if (menuType == MenuType::InGamePauseMenu) {
        Show(exitPlayerButton, true);
        const LevelSelectorType selector = GameSettings::levelSelection->levelSelector;
        // The icon changes only if a map sprite is set and the level selector is one of the two
        // maps.
        if (mapSprite && (selector == LevelSelectorType::MAP || selector == LevelSelectorType::ADVENTURE_MAP))
            quitButtonIcon->sprite = mapSprite;
    }
}

void PauseMenu::ArrangeButtons() {
    const Ref<GridLayoutGroup> grid = GetComponentInChildren<GridLayoutGroup>();
    // Three or fewer active buttons go into a single row; with four or more the grid keeps its own
    // layout.
    if (!grid || std::ranges::count_if(grid->sceneObject->ChildList(), &SceneObject::ActiveSelf) > 3) return;
    grid->constraint = GridConstraint::FixedRowCount;
    grid->constraintCount = 1;
}

void PauseMenu::ExitToPlayerSelector() {
    Tolvani::TolvaniInstance()->ExitPlayer();
}

void PauseMenu::CloseAllMenus() {
    MenuManager::Instance()->CloseAllMenus();
}

void SettingsMenu::Describe(Description<SettingsMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("playerSettingsButton", &SettingsMenu::playerSettingsButton);
    d.Operation("OpenPlayerSettings", &SettingsMenu::OpenPlayerSettings);
    d.Operation("OpenSoundMenu", &SettingsMenu::OpenSoundMenu);
}

void SettingsMenu::OnShowMenu() {
    const auto& player = PlayerHandler::CurrentPlayer();
    // Without a current player the button is hidden, and the settings check is not reached.
    playerSettingsButton->SetActive(player && PlayerSettingsMenu::HaveSettingsForPlayer(*player));
}

void SettingsMenu::OpenPlayerSettings() {
    // The gate may answer at once or much later. The callback captures nothing from this menu and
    // reads the current player only when the settings open, setting it before that menu's
    // OnShowMenu runs.
    ParentalGate::ShowParentalGate([](bool passed) {
        if (!passed) return;
        MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SETTINGS_MENU, [](Ref<SceneObject> menu) {
            menu->GetComponent<PlayerSettingsMenu>()->CurrentPlayer = PlayerHandler::CurrentPlayer();
        });
    });
}

void SettingsMenu::OpenSoundMenu() {
    SwitchMenu(MenuManager::SOUND_MENU);
}

void OpenMenu::Describe(Description<OpenMenu>& d) {
    d.Field("onActivate", &OpenMenu::onActivate);
    d.Operation("Activate", &OpenMenu::Activate);
    d.Operation("PauseMenu", &OpenMenu::PauseMenu);
    d.Operation("PlayerSelectorExitMenu", &OpenMenu::PlayerSelectorExitMenu);
    d.Operation("LoginMenu", &OpenMenu::LoginMenu);
    d.Operation("PlayerManagerExitMenu", &OpenMenu::PlayerManagerExitMenu);
}

void OpenMenu::PauseMenu() {
    MenuManager& manager = *MenuManager::Instance();
    // Checked first so that a repeated press gives a warning, not the error that SwitchMenu would
    // log.
    if (!manager.CanSwitchToMenu(MenuManager::PAUSE_MENU))
        return Log::Warning("Tried to switch to PauseMenu while it was already open!");
    // Inside OpenMenu the name PauseMenu means this method, hence the alias for the class.
    manager.SwitchMenu(MenuManager::PAUSE_MENU, [](Ref<SceneObject> menu) {
        using Menu = WendraGame::PauseMenu;
        const Ref<GameModule> module = GameModule::FindModule();
        // Having no module counts as choosing levels. Otherwise `menuType` stays as it was, which
        // is the in-game type by default.
        if (!module || module->ChoosesLevels())
            menu->GetComponent<Menu>()->menuType = Menu::MenuType::LevelSelectorPauseMenu;
    });
}

void OpenMenu::PlayerSelectorExitMenu() {
    MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SELECTOR_EXIT_MENU);
}

void OpenMenu::LoginMenu() {
    MenuManager::Instance()->SwitchMenu(MenuManager::LOGIN_MENU);
}

void OpenMenu::PlayerManagerExitMenu() {
    MenuManager::Instance()->SwitchMenu(MenuManager::PLAYERMANAGER_EXIT_MENU);
}

void OpenMenu::OnUpdate() {
    // The progress dialog is not in the menu stack, so InMenus doesn't cover it and it needs its
    // own test.
    if (!GInput::GetKeyDown(KeyCode::Menu) || MenuManager::Instance()->InMenus() ||
        ProgressDialogUI::progressDialogVisible())
        return;
    SoundEngine::Instance()->PlayClickEffect();
    Activate();
}

}
