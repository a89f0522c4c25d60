/*
 * Lets one account share players or player groups with another, and lists, accepts, declines or
 * removes such shares. Requests to the server go through QueueGameCall, and an answer reaches its
 * dialog through a Ref that is tested first, because the dialog may be gone by then. A share found
 * by code or picked from a list is handed to ConfirmShareDialog, whose listener reports the
 * decision back to the dialog that opened it. An accepted incoming share then ends in
 * ShareBaseMenu::HandleShareAccepted, which refreshes the player selector or the player manager.
 * Dialogs that are set up through Init need that call before they are shown, since Init fixes what
 * they display.
 */
#include "ui/front/sharing/SharingDialogs.h"

#include "accounts/UserHandler.h"
#include "accounts/Validators.h"
#include "core/LaunchConfig.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "net/GameServer.h"
#include "net/protocol/StatusText.h"
#include "player/PlayerGroup.h"
#include "shell/GameModule.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"
#include "ui/menus/ProgressDialogUI.h"
#include "ui/playerviews/PendingShareUIEntry.h"

namespace WendraGame {

WENDRA_COMPONENT(SharePlayersDialog);
WENDRA_COMPONENT(SharingSubmenu);
WENDRA_COMPONENT(SharingButton);
WENDRA_COMPONENT(EnterSharedCodeDialog);
WENDRA_COMPONENT(PendingSharesDialog);
WENDRA_COMPONENT(ConfirmShareDialog);

namespace {

// Both bounds are inclusive and apply only to names that are not email addresses.
constexpr int SHORTEST_SHARER_NAME = 3;
constexpr int LONGEST_SHARER_NAME = 64;
// The @ is in the set so that a half-typed address does not pass as a plain name: "anna@" is long
// enough but is still refused.
constexpr std::string_view FORBIDDEN_IN_NAMES = "<>*\\/[]@";

// Share codes grant the players to whoever holds them, so they never reach the log.

std::string Says(std::string_view key) {
    return Language::Get(key);
}

// The call may run after the method that queued it has returned, so callers capture values and
// Refs, not references to their locals.
void QueueGameCall(DefaultDelegate call) {
    GameServer::Instance().QueueNetworkCall(std::move(call));
}

bool IsWordCharacter(char16_t unit) {
    return Text::IsLetterOrDigit(unit) || unit == u'_';
}

}

// Accepts three groups of four word characters with an optional dash between groups, ignoring
// surrounding blanks. For "AB12-cd_4-9xyz" the position runs 0 to 4, skips the dash, runs 5 to 9,
// skips the second dash and ends at 14, the length. "AB12cd_49xyz" passes as well.
bool ShareCodes::ValidateCode(const std::string& code) {
    const std::u16string units = Text::ToUtf16(Text::Trim(code));
    size_t at = 0;
    for (int group = 0; group < 3; ++group) {
        // At most one dash is skipped, and none before the first group. A second dash in a row
        // reaches the word character test and fails there.
        if (group > 0 && at < units.size() && units[at] == u'-') ++at;
        for (int i = 0; i < 4; ++i, ++at)
            if (at >= units.size() || !IsWordCharacter(units[at])) return false;
    }
    // Anything left after the twelfth word character, even a trailing dash, makes the code
    // invalid.
    return at == units.size();
}

void ShareBaseMenu::Describe(Description<ShareBaseMenu>& d) {
    d.Base<BaseMenu>();
}

// Looks up the two possible receivers of a refresh and keeps them once found. A subclass that
// overrides this has to call it, or HandleShareAccepted finds neither and gives up with an error.
void ShareBaseMenu::OnShowMenu() {
    if (!plSelector) plSelector = GameModule::FindModule<PlayerSelector>();
    if (!plManager) plManager = GameModule::FindModule<PlayerManager>();
}

// Does nothing for a declined share. Otherwise the selector is preferred when both receivers
// exist, and the manager is refreshed only without one.
void ShareBaseMenu::HandleShareAccepted(bool accepted) {
    if (!accepted) return;
    if (!plSelector && !plManager)
        return Log::Error("This shouldn't happen, but of course it did: share was accepted but neither "
                          "PlayerSelector nor PlayerManager was found!");
    if (plSelector) {
        Log::Info("SHARE ACCEPTED, about to refresh player selector..");
        plSelector->StartUpdatePlayerGroupsFromServer(UserHandler::Instance().CurrentUser(), 0);
    } else {
        Log::Info("SHARE ACCEPTED, about to refresh player manager..");
        // The manager path takes two requests: first the groups and players, then the profiles of
        // the players just received. If either fails, ForcePlayersReload takes the place of the
        // remaining steps.
        QueueGameCall([manager = plManager] {
            GameServer::Instance().GetGroupsAndPlayers(
                [manager](WendraStatusCode status, uint8_t, GameServer::PlayerList players, auto) {
                    if (status != WendraStatusCode::OK) return PlayerSelector::ForcePlayersReload();
                    PlayerGroupList::PopulateListStatic();
                    // Queued from inside the first answer because it needs that answer's player
                    // list.
                    QueueGameCall([manager, players] {
                        GameServer::Instance().UpdatePlayerProfiles(players, [manager](WendraStatusCode updated, auto) {
                            if (updated != WendraStatusCode::OK) return PlayerSelector::ForcePlayersReload();
                            // The manager may have been closed while the requests ran, so it is
                            // tested only now, right before use.
                            if (manager)
                                manager->OnPlayerGroupChanged(
                                    UserHandler::Instance().CurrentUser()->CurrentGroup()->groupID);
                        });
                    });
                });
        });
    }
    // On the manager path this message does not wait for the queued requests, so it says that the
    // share was accepted, not that the refresh succeeded.
    MenuManager::Instance()->ShowMessageDialog(Says("sharing_shareAcceptedTitle"), Says("sharing_shareAccepted"));
}

void SharePlayersDialog::Describe(Description<SharePlayersDialog>& d) {
    d.Base<BaseMenu>();
    d.Field("onShareFinishedEvent", &SharePlayersDialog::onShareFinishedEvent);
    d.Field("captionText", &SharePlayersDialog::captionText);
    d.Field("emailArea", &SharePlayersDialog::emailArea);
    d.Field("emailField", &SharePlayersDialog::emailField);
    d.Field("targetEmailValidator", &SharePlayersDialog::targetEmailValidator);
    d.Field("userNameArea", &SharePlayersDialog::userNameArea);
    d.Field("userNameField", &SharePlayersDialog::userNameField);
    d.Field("sharerNameValidator", &SharePlayersDialog::sharerNameValidator);
    d.Field("codeArea", &SharePlayersDialog::codeArea);
    d.Field("codeField", &SharePlayersDialog::codeField);
    d.Field("shareButton", &SharePlayersDialog::shareButton);
    d.Field("shareButtonIcon", &SharePlayersDialog::shareButtonIcon);
    d.Field("shareButtonText", &SharePlayersDialog::shareButtonText);
    d.Field("playersSprite", &SharePlayersDialog::playersSprite);
    d.Field("groupsSprite", &SharePlayersDialog::groupsSprite);
    d.Field("doneButton", &SharePlayersDialog::doneButton);
    d.Operation("UpdateShareButtonStatus", &SharePlayersDialog::UpdateShareButtonStatus);
    d.Operation("SharePlayers", &SharePlayersDialog::SharePlayers);
    d.Operation("SharingDone", &SharePlayersDialog::SharingDone);
    d.Operation("CloseDialog", &SharePlayersDialog::CloseDialog);
}

// A valid email address is accepted before the length and character rules are looked at, because
// its @ would otherwise rule it out. Other names need 3 to 64 characters and none of the forbidden
// ones: "Al" is too short, "Ann" passes, "A/nn" does not.
bool SharePlayersDialog::ValidateSharerName(const std::string& name) {
    if (EmailValidator::ValidateEmail(name)) return true;
    const int length = Text::Length(name);
    return length >= SHORTEST_SHARER_NAME && length <= LONGEST_SHARER_NAME &&
           name.find_first_of(FORBIDDEN_IN_NAMES) == std::string::npos;
}

// An empty address is valid and means that the share is handed over as a code instead of by mail.
// The user's own name is refused in any letter case, so nobody shares with themselves.
bool SharePlayersDialog::ValidateTargetEmail(const std::string& email) {
    if (Text::CompareIgnoreCase(email, UserHandler::Instance().CurrentUser()->UserName()) == 0) return false;
    return email.empty() || EmailValidator::ValidateEmail(email);
}

// Both validators are static functions, so they hold no pointer to this dialog.
// UpdateShareButtonStatus reads their results through IsValid.
void SharePlayersDialog::OnCreate() {
    canvasGroup = sceneObject->GetOrAddComponent<CanvasGroup>();
    targetEmailValidator->textValidator = ValidateTargetEmail;
    sharerNameValidator->textValidator = ValidateSharerName;
}

// The translated noun that the captions insert, chosen by DialogPurpose.
std::string SharePlayersDialog::Unit() const {
    return Says(DialogPurpose == ShareDialogType::SharePlayerGroups ? "playerGroups_unitPlayerGroups"
                                                                    : "playerGroups_unitPlayers");
}

// Returns the dialog to its entry form, undoing what ShareCallback hid or revealed the last time.
// DialogPurpose and SelectedIDs have to be set before this runs.
void SharePlayersDialog::OnShowMenu() {
    canvasGroup->interactable = true;
    emailArea->SetActive(true);
    userNameArea->SetActive(true);
    codeArea->SetActive(false);
    shareButton->sceneObject->SetActive(true);
    doneButton->sceneObject->SetActive(false);
    emailField->SetText("");
    userNameField->SetText(UserHandler::Instance().CurrentUser()->UserName());
    // With nothing selected the dialog still opens, but without the share button no request can be
    // started from it.
    if (SelectedIDs.empty()) {
        Log::Error("No player / group IDs selected to be shared!");
        shareButton->sceneObject->SetActive(false);
    }
    captionText->text = Format::Composite(Says("playerGroups_shareCaption"), Unit());
    const bool groups = DialogPurpose == ShareDialogType::SharePlayerGroups;
    if (shareButtonIcon) shareButtonIcon->sprite = groups ? groupsSprite : playersSprite;
    if (shareButtonText)
        shareButtonText->text = Says(groups ? "playerGroups_sharePlayerGroups" : "playerGroups_sharePlayers");
}

// Subscribers last for one showing only and have to be added again before the next result can
// reach them.
void SharePlayersDialog::OnHideMenu() {
    onShareFinishedEvent.Clear();
}

// The selection survives a mere hide and is dropped here, so whoever opens the dialog next has to
// fill SelectedIDs again.
void SharePlayersDialog::OnLeavingMenus() {
    BaseMenu::OnLeavingMenus();
    emailText.clear();
    SelectedIDs.clear();
}

// The connection is checked only at the moment of this call; losing it later does not disable the
// button until the next update.
void SharePlayersDialog::UpdateShareButtonStatus() {
    shareButton->SetInteractable(targetEmailValidator->IsValid && sharerNameValidator->IsValid &&
                                 GameServer::ConnectionAvailable());
}

// Sends the share and leaves the rest to ShareCallback. The button state is checked again here
// because the operation can be invoked by something other than a click on that button.
void SharePlayersDialog::SharePlayers() {
    if (!shareButton->IsInteractable()) return;
    // Blocks input until ShareCallback restores it, so the same share is not sent twice.
    canvasGroup->interactable = false;
    // Kept as a member because ShareCallback decides by it whether to show a code or name the
    // recipient.
    emailText = emailField->GetText();
    ProgressDialogUI::ShowProgressDialog(Says("playerGroups_progressSharing"));
    shareError = false;
    const auto answered = [self = GetComponent<SharePlayersDialog>()](WendraStatusCode status, std::string code) {
        if (self) self->ShareCallback(status, code);
    };
    // The values are read now, while the dialog certainly exists, so later edits to its fields do
    // not change the request.
    QueueGameCall([=, user = UserHandler::Instance().CurrentUser(), name = userNameField->GetText(), ids = SelectedIDs,
                   email = emailText, groups = DialogPurpose == ShareDialogType::SharePlayerGroups] {
        // Groups need one right for each ID, so the rights list is built to the same length: three
        // IDs give three OWNER entries. Players are sent without rights.
        if (groups)
            GameServer::Instance().SharePlayerGroup(
                user, name, ids, std::vector<GroupRightsType>(ids.size(), GroupRightsType::OWNER), email, answered);
        else
            GameServer::Instance().SharePlayers(user, name, ids, email, answered);
    });
}

// Turns the entry form into a result page for success and failure alike. There is no way back to
// the form from here; Done is the only button left, and a retry needs a new showing.
void SharePlayersDialog::ShareCallback(WendraStatusCode status, const std::string& code) {
    const char* what = DialogPurpose == ShareDialogType::SharePlayerGroups ? "player groups" : "players";
    if (status == WendraStatusCode::OK) {
        Log::Info(" - Shared {}", what);
    } else {
        Log::Error("Failed to share {}: {}", what, EnumName(status));
        shareError = true;
    }
    ProgressDialogUI::CloseProgressDialog();
    canvasGroup->interactable = true;
    emailArea->SetActive(false);
    userNameArea->SetActive(false);
    // The code is shown only if the share succeeded, no address was given and the server returned
    // a code. With an address, the caption names the recipient instead.
    codeArea->SetActive(!shareError && emailText.empty() && !code.empty());
    doneButton->sceneObject->SetActive(true);
    shareButton->sceneObject->SetActive(false);
    if (shareError) {
        captionText->text = Says("playerGroups_captionShareFailed");
    } else if (emailText.empty()) {
        captionText->text = Format::Composite(Says("playerGroups_captionSharedCode"), Unit());
        codeField->SetText(code);
    } else {
        captionText->text = Format::Composite(Says("playerGroups_captionSharedEmail"), Unit(), emailText);
    }
}

// Reports the outcome that ShareCallback stored. Subscribers must still be attached, so this has
// to come before OnHideMenu clears them.
void SharePlayersDialog::SharingDone() {
    onShareFinishedEvent.Raise(!shareError);
}

void SharingSubmenu::Describe(Description<SharingSubmenu>& d) {
    d.Base<BaseMenu>();
    d.Field("openPlayerManagerButton", &SharingSubmenu::openPlayerManagerButton);
    d.Operation("ListShares", &SharingSubmenu::ListShares);
    d.Operation("OpenEnterSharedCodeMenu", &SharingSubmenu::OpenEnterSharedCodeMenu);
    d.Operation("OpenPlayerManager", &SharingSubmenu::OpenPlayerManager);
}

// Hides the button that leads to the player manager while that module is already the current one.
void SharingSubmenu::OnShowMenu() {
    if (openPlayerManagerButton)
        openPlayerManagerButton->SetActive(!Game::Instance()->CurrentModuleIs(SceneName::PlayerManager));
}

// The list type is set in the setup callback because PendingSharesDialog needs its Init before
// OnShowMenu.
void SharingSubmenu::ListShares(bool pendingShares) {
    MenuManager::Instance()->SwitchMenu(MenuManager::PENDING_SHARES_DIALOG, [pendingShares](Ref<SceneObject> menu) {
        menu->GetComponent<PendingSharesDialog>()->Init(pendingShares
                                                            ? PendingSharesDialog::ShareDialogType::PendingShares
                                                            : PendingSharesDialog::ShareDialogType::SentShares);
    });
}

void SharingSubmenu::OpenEnterSharedCodeMenu() {
    MenuManager::Instance()->SwitchMenu(MenuManager::ENTER_SHARED_CODE_DIALOG);
}

void SharingSubmenu::OpenPlayerManager() {
    MenuManager::Instance()->CloseAllMenus();
    Game::Instance()->ActivateModule(SceneName::PlayerManager, false);
}

void SharingButton::Describe(Description<SharingButton>& d) {
    d.Base<Component>();
    d.Field("tooltip", &SharingButton::tooltip);
    d.Operation("OnClick", &SharingButton::OnClick);
}

// The notification is looked up by name if no tooltip was assigned, and it is hidden even if the
// parental gate is then not passed.
void SharingButton::OnClick() {
    if (!tooltip) tooltip = SceneObject::Find("IncomingShareNotification");
    if (tooltip) tooltip->SetActive(false);
    ParentalGate::ShowParentalGate([](bool passed) {
        if (passed) MenuManager::Instance()->SwitchMenu(MenuManager::SHARING_MENU);
    });
}

void EnterSharedCodeDialog::Describe(Description<EnterSharedCodeDialog>& d) {
    d.Base<ShareBaseMenu>();
    d.Field("codeField", &EnterSharedCodeDialog::codeField);
    d.Field("validator", &EnterSharedCodeDialog::validator);
    d.Field("acceptButton", &EnterSharedCodeDialog::acceptButton);
    d.Operation("UpdateButtonStatus", &EnterSharedCodeDialog::UpdateButtonStatus);
    d.Operation("VerifyCode", &EnterSharedCodeDialog::VerifyCode);
}

void EnterSharedCodeDialog::OnCreate() {
    validator->textValidator = ShareCodes::ValidateCode;
}

// The accept button starts disabled and waits for UpdateButtonStatus to find the code valid.
void EnterSharedCodeDialog::OnShowMenu() {
    ShareBaseMenu::OnShowMenu();
    acceptButton->SetInteractable(false);
    if (!Game::IsMobile) codeField->Activate();
}

void EnterSharedCodeDialog::UpdateButtonStatus() {
    acceptButton->SetInteractable(validator->IsValid);
}

// Asks the server for the share behind the code; nothing is accepted yet. PendingShareCallback
// passes the result on for confirmation.
void EnterSharedCodeDialog::VerifyCode() {
    if (!acceptButton->IsInteractable()) return;
    enteredCode = codeField->GetText();
    ProgressDialogUI::ShowProgressDialog("");
    QueueGameCall([self = GetComponent<EnterSharedCodeDialog>(), user = UserHandler::Instance().CurrentUser(),
                   code = enteredCode] {
        GameServer::Instance().ListPendingShares(user, code,
                                                 [self](WendraStatusCode status, std::vector<PendingShare> shares) {
                                                     if (self) self->PendingShareCallback(status, shares);
                                                 });
    });
}

// A code must lead to exactly one share, so an OK status with none or several is handled as a
// failure too.
void EnterSharedCodeDialog::PendingShareCallback(WendraStatusCode status, const std::vector<PendingShare>& shares) {
    ProgressDialogUI::CloseProgressDialog();
    if (status != WendraStatusCode::OK || shares.size() != 1) {
        // A wrong code is an ordinary typing mistake and is logged as information; other failures
        // are logged as errors.
        if (status == WendraStatusCode::InvalidAuthCode)
            Log::Info("Failed to retrieve the entered share from the server: {}", EnumName(status));
        else
            Log::Error("Failed to retrieve the entered share from the server: {}", EnumName(status));
        // The entered text stays in the field, so the user can correct it and try again.
        return MenuManager::Instance()->ShowErrorDialog(Says("playerGroups_error"), Says("sharing_failedToGetShare"));
    }
    codeField->SetText("");
    const Ref<EnterSharedCodeDialog> self = GetComponent<EnterSharedCodeDialog>();
    // This callback captures by reference, which relies on SwitchMenu running it before returning.
    // The listener inside fires later and therefore holds its own Ref.
    MenuManager::Instance()->SwitchMenu(MenuManager::CONFIRM_SHARE, [&](Ref<SceneObject> menu) {
        const Ref<ConfirmShareDialog> confirm = menu->GetComponent<ConfirmShareDialog>();
        confirm->Init(shares.front(), false);
        confirm->listener = [self](bool accepted) {
            if (!self) return;
            // The entry dialog closes for acceptance and refusal alike, and before
            // HandleShareAccepted opens its message.
            MenuManager::Instance()->CloseMenu(self->sceneObject);
            self->HandleShareAccepted(accepted);
        };
    });
}

void PendingSharesDialog::Describe(Description<PendingSharesDialog>& d) {
    d.Base<ShareBaseMenu>();
    d.Field("shareItemModel", &PendingSharesDialog::shareItemModel);
    d.Field("sharesListContents", &PendingSharesDialog::sharesListContents);
    d.Field("doneButton", &PendingSharesDialog::doneButton);
    d.Field("infoText", &PendingSharesDialog::infoText);
}

// Marks the list for loading on the next showing. Done stays disabled until ListSharesCallback has
// an answer, whether good or bad.
void PendingSharesDialog::Init(ShareDialogType purpose) {
    dialogPurpose = purpose;
    shareItemModel->SetActive(false);
    fetchShares = true;
    doneButton->SetInteractable(false);
}

void PendingSharesDialog::OnShowMenu() {
    ShareBaseMenu::OnShowMenu();
    // The flag is consumed here, so a showing without a new Init keeps the rows it has instead of
    // asking the server again.
    if (std::exchange(fetchShares, false)) FetchShares();
    infoText->text =
        Says(dialogPurpose == ShareDialogType::SentShares ? "sharing_createdShares" : "sharing_incomingShares");
}

void PendingSharesDialog::OnLeavingMenus() {
    BaseMenu::OnLeavingMenus();
    ClearRows();
}

// Empties the list before asking, so no outdated share can be opened while the request runs.
void PendingSharesDialog::FetchShares() {
    ClearRows();
    ProgressDialogUI::ShowProgressDialog(Language::Get("contactingServer", "Servers"));
    const auto answered = [self = GetComponent<PendingSharesDialog>()](WendraStatusCode status,
                                                                       std::vector<PendingShare> shares) {
        if (self) self->ListSharesCallback(status, shares);
    };
    QueueGameCall(
        [answered, user = UserHandler::Instance().CurrentUser(), sent = dialogPurpose == ShareDialogType::SentShares] {
            if (sent)
                GameServer::Instance().ListCreatedShares(user, answered);
            else
                GameServer::Instance().ListPendingShares(user, "", answered);
        });
}

// On failure the list stays empty and the error goes only to the log, but Done is enabled so the
// user can leave.
void PendingSharesDialog::ListSharesCallback(WendraStatusCode status, const std::vector<PendingShare>& shares) {
    ProgressDialogUI::CloseProgressDialog();
    doneButton->SetInteractable(true);
    if (status == WendraStatusCode::OK)
        Log::Info("List shares: {}, {} shares", EnumName(status), shares.size());
    else
        Log::Error("Could not get pending/created shares: {}", EnumName(status));
    // Rows are cloned from the model, so it is active during the loop and hidden again afterwards.
    shareItemModel->SetActive(true);
    // FetchShares has already cleared the list, but if two requests overlap, the second answer
    // would otherwise append its rows to those of the first.
    ClearRows();
    if (status == WendraStatusCode::OK)
        for (const PendingShare& share : shares)
            AddShare(share);
    shareItemModel->SetActive(false);
}

// Deletes every child except the first, from the back: with four children, those at 3, 2 and 1 go
// and 0 stays. If the row model lives in this list it has to be the first child, or it would be
// destroyed as well.
void PendingSharesDialog::ClearRows() {
    const std::vector<Ref<SceneObject>> rows = sharesListContents->Children();
    for (size_t i = rows.size(); i > 1; --i)
        DestroyNow(rows[i - 1]);
    entries.clear();
}

void PendingSharesDialog::AddShare(const PendingShare& share) {
    Log::Info(" - got share from {}", share.sharerName);
    // Group names take precedence: a share with two group names and five player names is listed as
    // two groups.
    const bool groups = !share.groupNames.empty();
    const int count = static_cast<int>(groups ? share.groupNames.size() : share.playerNames.size());
    const std::string unit = Format::Composite(Says(groups ? "sharing_unitGroups" : "sharing_unitPlayers"), count);
    const Ref<PendingShareUIEntry> row = Clone(shareItemModel, sharesListContents)->GetComponent<PendingShareUIEntry>();
    if (dialogPurpose == ShareDialogType::SentShares) {
        // A share made without an address has no recipient to show, so it gets a dash; its code is
        // shown below.
        row->shareName->text = share.targetEmail.empty() ? "-" : share.targetEmail;
        row->shareInfo->text = unit;
        row->shareCode->SetText(share.authCode);
        row->shareCode->sceneObject->SetActive(true);
    } else {
        // For incoming shares the content is the heading and the sharer the detail line. The code
        // field is hidden.
        row->shareName->text = unit;
        row->shareInfo->text = Format::Composite(Says("sharing_fromUser"), share.sharerName);
        row->shareCode->sceneObject->SetActive(false);
    }
    row->detailsButton->sceneObject->SetActive(true);
    // Cleared first so that this row's button opens this share and nothing else.
    row->detailsButton->onClick.Clear();
    // The handler copies the share, because the vector it comes from does not outlive the server's
    // answer.
    row->detailsButton->onClick.Add(this, [this, share] { ViewShare(share); });
    entries.push_back(row);
}

// Opens the confirmation as owner for sent shares and as recipient for incoming ones. The listener
// must not refer to the share: it belongs to the row's click handler, which FetchShares destroys
// along with the row.
void PendingSharesDialog::ViewShare(const PendingShare& share) {
    const Ref<PendingSharesDialog> self = GetComponent<PendingSharesDialog>();
    const bool sent = dialogPurpose == ShareDialogType::SentShares;
    MenuManager::Instance()->SwitchMenu(MenuManager::CONFIRM_SHARE, [&](Ref<SceneObject> menu) {
        const Ref<ConfirmShareDialog> confirm = menu->GetComponent<ConfirmShareDialog>();
        confirm->Init(share, sent);
        confirm->listener = [self, sent](bool accepted) {
            if (!self) return;
            // For a sent share, true means that it was removed, not accepted, so no players need
            // refreshing.
            if (!sent) self->HandleShareAccepted(accepted);
            // An incoming share triggers a reload after any outcome, even a cancel. A sent one
            // does so only after a removal: Cancel gives false and the list stays as it is.
            if (!sent || accepted) self->FetchShares();
        };
    });
}

void ConfirmShareDialog::Describe(Description<ConfirmShareDialog>& d) {
    d.Base<BaseMenu>();
    d.Field("shareTitle", &ConfirmShareDialog::shareTitle);
    d.Field("shareNames", &ConfirmShareDialog::shareNames);
    d.Field("shareQuestion", &ConfirmShareDialog::shareQuestion);
    d.Field("acceptButton", &ConfirmShareDialog::acceptButton);
    d.Field("declineButton", &ConfirmShareDialog::declineButton);
    d.Field("removeButton", &ConfirmShareDialog::removeButton);
    d.Operation("ConfirmShare", &ConfirmShareDialog::ConfirmShare);
    d.Operation("Cancel", &ConfirmShareDialog::Cancel);
}

// Fills the dialog for one share and picks the buttons: accept and decline for a recipient, remove
// for the owner. The listener is not touched here, so the opener sets it separately.
void ConfirmShareDialog::Init(PendingShare newShare, bool isOwner) {
    share = std::move(newShare);
    ownerDialog = isOwner;
    // Starts as false so that closing the dialog without an answer counts as a refusal for the
    // listener.
    wasAccepted = false;
    const bool groups = !share.groupNames.empty();
    std::string names;
    for (const std::string& name : groups ? share.groupNames : share.playerNames)
        names += (names.empty() ? "" : "\n") + name;
    shareNames->text = names;
    acceptButton->sceneObject->SetActive(!ownerDialog);
    declineButton->sceneObject->SetActive(!ownerDialog);
    removeButton->sceneObject->SetActive(ownerDialog);
    if (ownerDialog) {
        shareTitle->text = Says(groups ? "sharing_ownerGroupsTitle" : "sharing_ownerPlayersTitle");
        shareQuestion->text = Says("sharing_ownerRemoveQuestion");
    } else {
        shareTitle->text = Format::Composite(Says(groups ? "sharing_confirmGroupShare" : "sharing_confirmPlayerShare"),
                                             share.sharerName);
        shareQuestion->text = Says("sharing_confirmShareQuestion");
    }
}

// Sends the decision under the share's code and closes the dialog only once the server agrees. For
// the owner the same request serves the removal.
void ConfirmShareDialog::ConfirmShare(bool accept) {
    Log::Info("Accept share: {}", accept);
    ProgressDialogUI::ShowProgressDialog("");
    QueueGameCall([self = GetComponent<ConfirmShareDialog>(), user = UserHandler::Instance().CurrentUser(),
                   code = share.authCode, accept] {
        GameServer::Instance().ConfirmShare(user, code, accept, [self](WendraStatusCode status, bool accepted) {
            // Closed before the dialog is tested, or the progress display would stay up when the
            // dialog is already gone.
            ProgressDialogUI::CloseProgressDialog();
            if (!self) return;
            // After a failure the dialog stays open with wasAccepted unchanged, so the user can
            // try again or cancel.
            if (status != WendraStatusCode::OK) {
                Log::Error("Failed to confirm share on the server: {}", EnumName(status));
                return MenuManager::Instance()->ShowErrorDialog(
                    Says("playerGroups_error"), Says("sharing_confirmShareFailed") + " " + DescribeStatus(status));
            }
            // For the owner a successful status alone counts as done, whatever the server reports
            // in accepted. This has to be set before closing, since CallListeners passes it on.
            self->wasAccepted = self->ownerDialog || accepted;
            self->CloseMenu();
        });
    });
}

// Closes without telling the server, so the share stays pending there. This differs from
// declining, which goes through ConfirmShare with false.
void ConfirmShareDialog::Cancel() {
    wasAccepted = false;
    CloseMenu();
}

// The listener is taken out before it is called, so it runs at most once, and a new listener set
// during the call is not wiped afterwards. Without a listener nothing happens.
void ConfirmShareDialog::CallListeners() {
    if (const BoolDelegate call = std::exchange(listener, {})) call(wasAccepted);
}

}
