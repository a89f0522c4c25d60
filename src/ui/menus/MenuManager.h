#pragma once

#include "engine/scene/Scenes.h"

#include <map>
#include <optional>

namespace WendraGame {

class RectTransform;
class TextFieldDialog;
class Tooltip;
enum class TooltipAnchor;

/// The stack of open menus and dialogs. A menu named N is the template "GUI/MenuPrefabs/N", made once in each scene.
/// Only the top one shows; while any is open the scene's own buttons are off and Escape goes to the top one.
class MenuManager : public Component {
public:
    using MenuDelegate = std::function<void(Ref<SceneObject> menu)>;
    /// The text is missing when the dialog was cancelled.
    using TextFieldDialogResult = std::function<void(std::optional<std::string> text)>;

    static constexpr const char* PAUSE_MENU = "Pause Menu";
    static constexpr const char* PLAYER_SELECTOR_EXIT_MENU = "Exit Menu";
    static constexpr const char* SETTINGS_MENU = "SettingsMenu";
    static constexpr const char* FEEDBACK_FORM = "Feedback Form";
    static constexpr const char* RESOLUTION_MENU = "Resolution Menu";
    static constexpr const char* SOUND_MENU = "SoundMenu";
    static constexpr const char* TEXT_FIELD_DIALOG = "TextFieldDialog";
    static constexpr const char* PLAYER_ADOPTION = "PlayerAdoption";
    static constexpr const char* LOGIN_MENU = "LoginMenu";
    static constexpr const char* PLAYERMANAGER_EXIT_MENU = "PlayerManagerExitMenu";
    static constexpr const char* NEW_PLAYERGROUP_DIALOG = "NewPlayerGroupDialog";
    static constexpr const char* PLAYER_GROUP_ASSIGN_DIALOG = "PlayerGroupAssignDialog";
    static constexpr const char* SHARE_PLAYERS_DIALOG = "ShareDialog";
    static constexpr const char* PLAYER_PIN = "PlayerCodeDialog";
    static constexpr const char* PLAYER_HOUSE_PASSCODE = "HousePassCode";
    static constexpr const char* CONFIRM_SHARE = "ConfirmShareDialog";
    static constexpr const char* ENTER_SHARED_CODE_DIALOG = "EnterSharedCodeDialog";
    static constexpr const char* PENDING_SHARES_DIALOG = "PendingSharesDialog";
    static constexpr const char* SHARING_MENU = "SharingSubmenu";
    static constexpr const char* PLAYER_SETTINGS_MENU = "PlayerSettingsMenu";
    static constexpr const char* PARENTAL_GATE_MENU = "ParentalGate";
    static constexpr const char* EDIT_LEVEL_QUEUE_MENU = "EditLevelQueueMenu";
    static constexpr const char* LOGIN_DIALOG = "LoginDialog";
    static constexpr const char* LOGIN_FAIL_DIALOG = "LoginErrorDialog";
    static constexpr const char* JUKEBOX_MENU = "JukeboxMenu";
    static constexpr const char* LEVEL_PICKER_MENU = "LevelPickerMenu";
    static constexpr const char* ERROR_LOG_VIEW = "ErrorLogView";
    static constexpr const char* TOOLTIP_PREFAB = "TooltipContainer";
    static constexpr const char* LEVEL_INSTRUCTION = "LevelInstructions";
    static constexpr const char* MESSAGE_DIALOG = "MessageDialog";
    static constexpr const char* ERROR_DIALOG = "ErrorDialog";
    static constexpr const char* CONFIRM_DIALOG = "ConfirmDialog";
    static constexpr const char* GLOBAL_BACK_BUTTON_PREFAB = "GUI/MenuBackButton";

    /// Created on first use, unless the game has exited.
    static Ref<MenuManager> Instance();
    static bool IsInitialized() { return static_cast<bool>(instance); }

    /// Opens the menu on top of the others. `preShowAction` gets it just before it shows. Throws for an unknown name.
    Ref<SceneObject> SwitchMenu(const std::string& menuResource, const MenuDelegate& preShowAction = {});
    /// False while that menu is open.
    bool CanSwitchToMenu(const std::string& menuResource);
    /// Closes the top menu, and tells whether another is still open.
    bool BackToPreviousMenu();
    /// Closes the menu wherever it is in the stack.
    bool CloseMenu(Ref<SceneObject> menu);
    void CloseAllMenus();
    Ref<SceneObject> GetTopmostMenu() const { return InMenus() ? activeMenuStack.back() : nullptr; }
    bool InMenus() const { return !activeMenuStack.empty(); }
    /// The scene's one instance of the menu.
    Ref<SceneObject> GetMenu(const std::string& menu);

    /// The texts are shown as they are. The listener is called however the dialog is closed.
    void ShowMessageDialog(std::string title, std::string message, DefaultDelegate listener = {});
    void ShowErrorDialog(std::string title, std::string message, DefaultDelegate listener = {});
    /// Anything but accepting answers false.
    void ShowConfirmDialog(std::string title, std::string question, BoolDelegate listener);
    Ref<TextFieldDialog> ShowTextFieldDialog(std::string title, std::string textPlaceholder,
                                             TextFieldDialogResult listener, const std::string& initialInput = {});

    void ShowTooltip(std::string tooltipText, Ref<RectTransform> target, TooltipAnchor anchor, Vec3 offset = {},
                     bool blockInputOnMobiles = true);
    void HideTooltip();

    /// Takes a picture of the screen without the menus, then opens the feedback form.
    Routine OpenFeedbackFormCoroutine();

    // A scene change drops the listeners of these three.
    /// With the last menu, when it closes.
    Event<Ref<SceneObject>> OnLeavingMenusListener;
    /// With the first menu, when it opens.
    Event<Ref<SceneObject>> OnEnteringMenusListener;
    /// True just before the picture is taken, and false just after.
    Event<bool> OnTakeFeedbackScreenshot;

    /// While false, Escape does nothing in a menu.
    bool ProcessInput = true;

private:
    void OnCreate() override;
    void OnSceneLoaded(Ref<Scene> scene, LoadMode mode);
    bool OnEscPressed();
    void ShowMenu(Ref<SceneObject> menu);
    void ShowGlobalBackButton(bool shown);
    void ShowBox(const char* dialog, std::string title, std::string message, DefaultDelegate listener);

    static inline Ref<MenuManager> instance;

    std::vector<Ref<SceneObject>> activeMenuStack;
    std::map<std::string, Ref<SceneObject>> menuCache;
    Ref<SceneObject> globalBackButton;
    Ref<Tooltip> tooltip;
    int64_t lastMenuAddedOnFrame = -1;
};

}
