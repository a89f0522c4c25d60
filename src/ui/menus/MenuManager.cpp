/*
 * Keeps the open menus as a stack in which the top object is the active one. Opening pushes the
 * cached object, hides the one beneath and shows the new one; closing pops, hides the closed one
 * and shows what is now on top. Opening also disables the scene's UI objects and closing enables
 * them again, so those calls have to balance. Menu scripts hear of it through the BaseMenu hooks,
 * other code through the entering and leaving events.
 */
#include "ui/menus/MenuManager.h"

#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/text/Label.h"
#include "ui/controls/Tooltip.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"
#include "ui/menus/Dialogs.h"

#include <algorithm>

namespace WendraGame {
namespace {

// A missing template ends in an exception, not in null, so callers use the result unchecked.
Ref<SceneObject> InstantiateMenu(const std::string& name) {
    const std::string path = "GUI/MenuPrefabs/" + name;
    const Ref<SceneObject> original = Resources::LoadTemplate(path);
    if (original) return Clone(original);
    Log::Error("Unable to load menu prefab: {}", path);
    throw IOException("Could not find menu prefab " + name);
}

// Skips a null menu and one without a BaseMenu script, so callers check neither.
void CallHook(Ref<SceneObject> menu, void (BaseMenu::*hook)()) {
    if (const Ref<BaseMenu> script = menu ? menu->GetComponent<BaseMenu>() : nullptr) (*script.*hook)();
}

// The script hears of it while its object is still active.
void HideMenu(Ref<SceneObject> menu) {
    CallHook(menu, &BaseMenu::OnHideMenu);
    if (menu) menu->SetActive(false);
}

void ReportClosed(Ref<SceneObject> menu) {
    GUIHandler::SetDisabledUIObjects(false);
    CallHook(menu, &BaseMenu::CallListeners);
}

}

// The object hangs under the persistent one, so the stack outlives scene changes. Null comes back
// if the game exited before the manager was made.
Ref<MenuManager> MenuManager::Instance() {
    if (!instance && !Game::Exited())
        instance = SceneObject::Create("Menu Manager", Game::PersistentObject())->AddComponent<MenuManager>();
    return instance;
}

void MenuManager::OnCreate() {
    Scenes::sceneLoaded.Add(this, &MenuManager::OnSceneLoaded);
}

// Refs to destroyed objects compare equal to null, which is how the old menus are found. With
// three entries and two gone, the enabling call runs twice and the third menu keeps its own
// disabling.
void MenuManager::OnSceneLoaded(Ref<Scene>, LoadMode mode) {
    if (mode != LoadMode::Alone) return;
    OnLeavingMenusListener.Clear();
    OnEnteringMenusListener.Clear();
    OnTakeFeedbackScreenshot.Clear();
    // Only the old scene's menus are gone; the new one may have opened some while it was being created.
    for (size_t gone = std::erase(activeMenuStack, nullptr); gone > 0; --gone)
        GUIHandler::SetDisabledUIObjects(false);
}

// A new name gets an empty entry, and a ref to a destroyed object tests false as well, so both
// lead to a new object. If InstantiateMenu throws, the empty entry stays and the next call tries
// again.
Ref<SceneObject> MenuManager::GetMenu(const std::string& menu) {
    if (!menuCache[menu]) menuCache[menu] = InstantiateMenu(menu);
    return menuCache[menu];
}

// Asking creates the menu if it isn't cached yet, and so throws for an unknown name too.
bool MenuManager::CanSwitchToMenu(const std::string& menuResource) {
    return std::ranges::count(activeMenuStack, GetMenu(menuResource)) == 0;
}

Ref<SceneObject> MenuManager::SwitchMenu(const std::string& menuResource, const MenuDelegate& preShowAction) {
    const Ref<SceneObject> menu = GetMenu(menuResource);
    // One object serves each name, so a second entry would put the same object in the stack twice.
    // The refused call returns the open menu without running `preShowAction`.
    if (!CanSwitchToMenu(menuResource)) {
        Log::Error(
            "Tried to switch to an already active menu: {} / {}! It would create a cycle, which is not supported.",
            menu->name, menuResource);
        return menu;
    }
    // Both values must be read before the push, after which the stack is never empty and its top
    // is the new menu.
    const bool entering = !InMenus();
    const Ref<SceneObject> previous = GetTopmostMenu();
    activeMenuStack.push_back(menu);
    lastMenuAddedOnFrame = Time::frameCount;
    // Runs before ShowMenu, so what it sets is in place when OnShowMenu reads it, as with the
    // pause menu's `menuType`.
    if (preShowAction) preShowAction(menu);

    HideMenu(previous);
    ShowMenu(menu);
    GUIHandler::SetDisabledUIObjects(true);
    if (entering) OnEnteringMenusListener.Raise(menu);
    if (!menu->GetComponent<BaseMenu>())
        Log::Error("BaseMenu derived menu script was not found on menu prefab: {}", menuResource);
    return menu;
}

// Also runs when closing a menu uncovers the one beneath, so OnShowMenu can run several times for
// one opening. Null means that the stack is empty.
void MenuManager::ShowMenu(Ref<SceneObject> menu) {
    if (!menu) return;
    menu->SetActive(true);
    const Ref<BaseMenu> script = menu->GetComponent<BaseMenu>();
    ShowGlobalBackButton(script && script->useGlobalBackButton);
    GInput::OnEscapePressedEvent.Add(this, &MenuManager::OnEscPressed);
    GInput::SendEscapeHandlerToTop(this);
    if (script) script->OnShowMenu();
}

void MenuManager::ShowGlobalBackButton(bool shown) {
    // The button is made when a menu first asks for it; a request to hide never makes one.
    if (shown && !globalBackButton) {
        const Ref<SceneObject> holder = GUIHandler::FindUIHolder();
        const Ref<SceneObject> canvas = holder ? holder->FindChild("ModalCanvas") : nullptr;
        if (!canvas) return Log::Warning("Didn't find ModalCanvas under UI holder!");
        canvas->SetActive(true);
        globalBackButton = Instantiate(GLOBAL_BACK_BUTTON_PREFAB, canvas);
        globalBackButton->GetComponent<Button>()->onClick.Add(this, &MenuManager::BackToPreviousMenu);
    }
    if (!globalBackButton) return;
    globalBackButton->SetActive(shown);
    globalBackButton->SetAsLastSibling();
}

bool MenuManager::BackToPreviousMenu() {
    if (!InMenus()) return false;
    const Ref<SceneObject> closed = GetTopmostMenu();
    // Popped before any hook or listener runs, so InMenus already gives them the new state.
    activeMenuStack.pop_back();
    if (!InMenus()) {
        CallHook(closed, &BaseMenu::OnLeavingMenus);
        OnLeavingMenusListener.Raise(closed);
        ShowGlobalBackButton(false);
    }
    HideMenu(closed);
    ShowMenu(GetTopmostMenu());
    // Comes last because a listener may open another menu: by now the stack and the visible menu
    // agree.
    ReportClosed(closed);
    // Read after the listeners, so a menu that one of them opened counts as still open.
    return InMenus();
}

bool MenuManager::CloseMenu(Ref<SceneObject> menu) {
    const bool hadMenus = InMenus();
    if (!menu) return hadMenus;
    if (menu == GetTopmostMenu()) return BackToPreviousMenu();

    // The top menu was dealt with above, so whatever is visible stays as it is. A buried menu is
    // inactive already, but its hide hook and close listeners still run.
    const bool wasInStack = std::erase(activeMenuStack, menu) > 0;
    if (!wasInStack && std::ranges::none_of(menuCache, [&](const auto& entry) { return entry.second == menu; })) {
        Log::Error("Menu not in stack or cache");
    } else if (wasInStack || menu->ActiveSelf()) {
        HideMenu(menu);
        ReportClosed(menu);
    }
    return hadMenus && !wasInStack;
}

// Each menu uncovered on the way is shown, with its OnShowMenu, before it is closed in turn. Menus
// opened by a close listener are closed too.
void MenuManager::CloseAllMenus() {
    while (BackToPreviousMenu()) {
    }
}

bool MenuManager::OnEscPressed() {
    if (!InMenus()) return false;
    // True uses up the key press. A menu opened on frame 120 ignores Escape on frame 120 and can
    // close from 121 on, so the press that opened it can't also close it.
    if (!ProcessInput || lastMenuAddedOnFrame == Time::frameCount) return true;
    const Ref<BaseMenu> top = GetTopmostMenu()->GetComponent<BaseMenu>();
    // The script is asked only if it sets `overrideESCHandler`, and keeps the menu open by
    // returning true.
    if (!top || !top->overrideESCHandler || !top->HandleESCPress()) BackToPreviousMenu();
    return true;
}

void MenuManager::ShowBox(const char* dialog, std::string title, std::string message, DefaultDelegate listener) {
    // The action runs inside SwitchMenu, so it can capture the parameters by reference and move
    // them out.
    SwitchMenu(dialog, [&](Ref<SceneObject> menu) {
        MessageDialogUI& box = *menu->GetComponent<MessageDialogUI>();
        box.title->text = std::move(title);
        box.message->text = std::move(message);
        box.closeEvent = std::move(listener);
    });
}

void MenuManager::ShowMessageDialog(std::string title, std::string message, DefaultDelegate listener) {
    ShowBox(MESSAGE_DIALOG, std::move(title), std::move(message), std::move(listener));
}

void MenuManager::ShowErrorDialog(std::string title, std::string message, DefaultDelegate listener) {
    ShowBox(ERROR_DIALOG, std::move(title), std::move(message), std::move(listener));
}

void MenuManager::ShowConfirmDialog(std::string title, std::string question, BoolDelegate listener) {
    SwitchMenu(CONFIRM_DIALOG, [&](Ref<SceneObject> menu) {
        ConfirmDialog& dialog = *menu->GetComponent<ConfirmDialog>();
        dialog.title->text = std::move(title);
        dialog.question->text = std::move(question);
        dialog.resultListener = std::move(listener);
    });
}

Ref<TextFieldDialog> MenuManager::ShowTextFieldDialog(std::string title, std::string textPlaceholder,
                                                      TextFieldDialogResult listener, const std::string& initialInput) {
    // This dialog is filled after it is shown, so OnShowMenu runs before these values are in.
    const Ref<TextFieldDialog> dialog = SwitchMenu(TEXT_FIELD_DIALOG)->GetComponent<TextFieldDialog>();
    dialog->title->text = std::move(title);
    dialog->placeholder->text = std::move(textPlaceholder);
    dialog->inputField->SetText(initialInput);
    dialog->inputField->MoveTextEnd();
    dialog->resultEvent = std::move(listener);
    return dialog;
}

void MenuManager::ShowTooltip(std::string tooltipText, Ref<RectTransform> target, TooltipAnchor anchor, Vec3 offset,
                              bool blockInputOnMobiles) {
    // Made outside the cache and the stack, so a tooltip never counts as an open menu.
    if (!tooltip) tooltip = InstantiateMenu(TOOLTIP_PREFAB)->GetComponentInChildren<Tooltip>(Inactive::Include);
    tooltip->ShowTooltip(std::move(tooltipText), target, offset, anchor, blockInputOnMobiles);
}

void MenuManager::HideTooltip() {
    if (tooltip) tooltip->HideTooltip();
}

Routine MenuManager::OpenFeedbackFormCoroutine() {
    const Ref<SceneObject> top = GetTopmostMenu();
    const bool wasPaused = Game::Paused();
    // Called with true and then false, so the enabling and disabling of UI objects cancel out. If
    // the game was paused, it is resumed for the picture and paused again; if not, both calls pass
    // false.
    const auto clearScreen = [&](bool cleared) {
        if (top) top->SetActive(!cleared);
        ShowGlobalBackButton(false);
        Game::SetPaused(wasPaused && !cleared, PauseCause::game);
        if (top) GUIHandler::SetDisabledUIObjects(!cleared);
        OnTakeFeedbackScreenshot.Raise(cleared);
    };
    clearScreen(true);
    // The menus have to be inactive for a whole frame's drawing before the picture is taken.
    co_await EndOfFrame();
    ScreenShotTaker::TakeScreenShot();
    clearScreen(false);
    SwitchMenu(FEEDBACK_FORM);
}

}
