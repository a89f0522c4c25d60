#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class Texture;

/// The root of a menu or a dialog. MenuManager shows it and calls its hooks.
class BaseMenu : public Component {
public:
    static void Describe(Description<BaseMenu>& d);

    /// After its object is switched on: when it opens, and again when a menu above it closes.
    virtual void OnShowMenu() {}
    /// Before its object is switched off: when it closes, or another menu opens over it.
    virtual void OnHideMenu() {}
    /// Once it is closed and hidden, in whatever way: the moment to report a result.
    virtual void CallListeners() {}
    /// With `overrideESCHandler`; true keeps Escape from closing the menu.
    virtual bool HandleESCPress() { return false; }
    /// When it is the last open menu and closes, before it is hidden.
    virtual void OnLeavingMenus();

    // For buttons.
    void SwitchMenu(const std::string& menu);
    void BackToPreviousMenu();
    void CloseMenu();
    /// Behind the parental gate.
    void OpenFeedbackForm();

    bool useGlobalBackButton = true;
    bool overrideESCHandler = false;
};

/// Keeps the picture that goes with the feedback form until the menus are left.
namespace ScreenShotTaker {

std::shared_ptr<Texture> TakeScreenShot();
/// Null when there is none.
std::shared_ptr<Texture> LoadScreenshot();
void FreeScreenShot();

}

}
