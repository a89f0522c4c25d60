/*
 * Gives menu buttons their actions by handing each one to MenuManager, and holds one shared
 * screenshot for the feedback form. The default OnLeavingMenus frees that picture, so an override
 * that does not call it keeps the texture in memory.
 */
#include "ui/menus/BaseMenu.h"

#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"

namespace WendraGame {
namespace {

std::shared_ptr<Texture>& StoredScreenshot() {
    // Allocated once and not deleted, so no static destructor releases a texture while the program
    // shuts down.
    static auto& screenshot = *new std::shared_ptr<Texture>;
    return screenshot;
}

}

WENDRA_COMPONENT(BaseMenu);

void BaseMenu::Describe(Description<BaseMenu>& d) {
    d.Field("useGlobalBackButton", &BaseMenu::useGlobalBackButton);
    d.Field("overrideESCHandler", &BaseMenu::overrideESCHandler);
    d.Operation("SwitchMenu", &BaseMenu::SwitchMenu);
    d.Operation("BackToPreviousMenu", &BaseMenu::BackToPreviousMenu);
    d.Operation("CloseMenu", &BaseMenu::CloseMenu);
    d.Operation("OpenFeedbackForm", &BaseMenu::OpenFeedbackForm);
}

void BaseMenu::OnLeavingMenus() {
    ScreenShotTaker::FreeScreenShot();
}

void BaseMenu::SwitchMenu(const std::string& menu) {
    MenuManager::Instance()->SwitchMenu(menu);
}

void BaseMenu::BackToPreviousMenu() {
    MenuManager::Instance()->BackToPreviousMenu();
}

void BaseMenu::CloseMenu() {
    MenuManager::Instance()->CloseMenu(sceneObject);
}

void BaseMenu::OpenFeedbackForm() {
    // The callback captures nothing and the routine runs on the manager, so neither depends on
    // this menu still existing when the gate answers.
    ParentalGate::ShowParentalGate([](bool passed) {
        MenuManager& manager = *MenuManager::Instance();
        if (passed) manager.StartRoutine(manager.OpenFeedbackFormCoroutine());
    });
}

std::shared_ptr<Texture> ScreenShotTaker::TakeScreenShot() {
    return StoredScreenshot() = Texture::FromPicture(Rendering::Screenshot());
}

std::shared_ptr<Texture> ScreenShotTaker::LoadScreenshot() {
    return StoredScreenshot();
}

// Drops the store's share alone; a caller that still holds the pointer keeps the texture alive.
void ScreenShotTaker::FreeScreenShot() {
    StoredScreenshot().reset();
}

}
