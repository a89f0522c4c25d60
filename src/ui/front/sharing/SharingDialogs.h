#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Event.h"
#include "net/protocol/WendraStatusCode.h"
#include "player/PendingShare.h"
#include "ui/menus/BaseMenu.h"

#include <functional>

namespace WendraGame {

class Button;
class CanvasGroup;
class Image;
class InputField;
class InputFieldValidator;
class Label;
class PendingShareUIEntry;
class PlayerManager;
class PlayerSelector;
struct Sprite;

namespace ShareCodes {

/// Three groups of four letters, digits or underscores, each joint an optional hyphen, white space around allowed.
bool ValidateCode(const std::string& code);

}

/// What the dialogs that take a share share: refreshing the screen behind them once a share is accepted.
class ShareBaseMenu : public BaseMenu {
public:
    static void Describe(Description<ShareBaseMenu>& d);

    void OnShowMenu() override;
    void HandleShareAccepted(bool accepted);

protected:
    Ref<PlayerSelector> plSelector;
    Ref<PlayerManager> plManager;
};

/// Shares the players or groups chosen in the player manager with another adult, by address or by a code.
class SharePlayersDialog : public BaseMenu {
public:
    WENDRA_NESTED_ENUM(ShareDialogType, int32_t, SharePlayers, SharePlayerGroups);

    static void Describe(Description<SharePlayersDialog>& d);

    static bool ValidateSharerName(const std::string& name);
    static bool ValidateTargetEmail(const std::string& email);

    void OnShowMenu() override;
    void OnHideMenu() override;
    void OnLeavingMenus() override;
    void UpdateShareButtonStatus();
    void SharePlayers();
    void SharingDone();
    void CloseDialog(bool) { CloseMenu(); }

    ShareDialogType DialogPurpose = ShareDialogType::SharePlayers;
    std::vector<int64_t> SelectedIDs;
    Event<bool> onShareFinishedEvent;

private:
    void OnCreate() override;
    void OnUpdate() override { UpdateShareButtonStatus(); }
    void ShareCallback(WendraStatusCode status, const std::string& code);
    std::string Unit() const;

    Ref<Label> captionText;
    Ref<SceneObject> emailArea;
    Ref<InputField> emailField;
    Ref<InputFieldValidator> targetEmailValidator;
    Ref<SceneObject> userNameArea;
    Ref<InputField> userNameField;
    Ref<InputFieldValidator> sharerNameValidator;
    Ref<SceneObject> codeArea;
    Ref<InputField> codeField;
    Ref<Button> shareButton;
    Ref<Image> shareButtonIcon;
    Ref<Label> shareButtonText;
    std::shared_ptr<Sprite> playersSprite;
    std::shared_ptr<Sprite> groupsSprite;
    Ref<Button> doneButton;
    Ref<CanvasGroup> canvasGroup;
    bool shareError = false;
    std::string emailText;
};

/// The way into sharing: the shares waiting for this adult, those they made, and a code to enter.
class SharingSubmenu : public BaseMenu {
public:
    static void Describe(Description<SharingSubmenu>& d);

    void OnShowMenu() override;
    void ListShares(bool pendingShares);
    void OpenEnterSharedCodeMenu();
    void OpenPlayerManager();

private:
    Ref<SceneObject> openPlayerManagerButton;
};

/// The front screens' sharing button, behind the parental gate; it also clears the notice of waiting shares.
class SharingButton : public Component {
public:
    static void Describe(Description<SharingButton>& d);

    void OnClick();

private:
    Ref<SceneObject> tooltip;
};

/// Takes a share code from another adult, and shows the share to accept.
class EnterSharedCodeDialog : public ShareBaseMenu {
public:
    static void Describe(Description<EnterSharedCodeDialog>& d);

    void OnShowMenu() override;
    void UpdateButtonStatus();
    void VerifyCode();

private:
    void OnCreate() override;
    void OnUpdate() override { UpdateButtonStatus(); }
    void PendingShareCallback(WendraStatusCode status, const std::vector<PendingShare>& shares);

    Ref<InputField> codeField;
    Ref<InputFieldValidator> validator;
    Ref<Button> acceptButton;
    std::string enteredCode;
};

/// The shares waiting for this adult, or those they made, each to open.
class PendingSharesDialog : public ShareBaseMenu {
public:
    WENDRA_NESTED_ENUM(ShareDialogType, int32_t, PendingShares, SentShares);

    static void Describe(Description<PendingSharesDialog>& d);

    void Init(ShareDialogType purpose);
    void OnShowMenu() override;
    void OnLeavingMenus() override;

    const std::vector<Ref<PendingShareUIEntry>>& Entries() const { return entries; }

private:
    void FetchShares();
    void ListSharesCallback(WendraStatusCode status, const std::vector<PendingShare>& shares);
    void ClearRows();
    void AddShare(const PendingShare& share);
    void ViewShare(const PendingShare& share);

    Ref<SceneObject> shareItemModel;
    Ref<SceneObject> sharesListContents;
    Ref<Button> doneButton;
    Ref<Label> infoText;
    ShareDialogType dialogPurpose = ShareDialogType::PendingShares;
    std::vector<Ref<PendingShareUIEntry>> entries;
    bool fetchShares = false;
};

/// One share, to accept or decline, or for its maker to remove.
class ConfirmShareDialog : public BaseMenu {
public:
    static void Describe(Description<ConfirmShareDialog>& d);

    void Init(PendingShare newShare, bool isOwner);
    void ConfirmShare(bool accept);
    void Cancel();
    void CallListeners() override;

    BoolDelegate listener;

private:
    Ref<Label> shareTitle;
    Ref<Label> shareNames;
    Ref<Label> shareQuestion;
    Ref<Button> acceptButton;
    Ref<Button> declineButton;
    Ref<Button> removeButton;
    PendingShare share;
    bool wasAccepted = false;
    bool ownerDialog = false;
};

}
