/*
 * Guards and changes the account of a signed-in adult: a password check that other code can ask
 * for, the menu for a new password, and the deletion of the account. Each of these shows a
 * progress dialog, queues a call to AuthServer and finishes in a callback, so nothing is decided
 * when the starting method returns. The callbacks hold their own copies of the user and the texts,
 * because the current user or the menu may have changed by the time the answer comes. The password
 * check also shares a remembered success, which is tied to one user ID.
 */
#include "accounts/PasswordChecks.h"

#include "accounts/UserHandler.h"
#include "accounts/Validators.h"
#include "core/run/Game.h"
#include "core/run/SceneName.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Description.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "ui/menus/Dialogs.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

#include <set>

namespace WendraGame {

WENDRA_COMPONENT(ChangePassword);
WENDRA_COMPONENT(DeleteUserAccount);
WENDRA_COMPONENT(AccountOnly);

namespace {

std::string ServerText(std::string_view key) {
    return Language::Get(key, "Servers");
}

// These two belong together: the time counts only for the user with this ID, so after a switch the
// next adult has to enter their own password.
int64_t lastUserID = 0;
DateTime lastPWVerifiedTime = DateTime::MIN;

// The default and the archive group are loaded separately and added to the others. A player who is
// only archived therefore still counts as belonging to the user.
std::vector<std::shared_ptr<PlayerGroup>> GroupsOf(const User& user) {
    std::vector<std::shared_ptr<PlayerGroup>> groups = user.GetAllPlayerGroups();
    groups.push_back(user.LoadDefaultGroup());
    groups.push_back(user.LoadArchivedGroup());
    return groups;
}

/// The players of the user's groups that no other adult on the device has in a group.
std::vector<std::shared_ptr<Player>> PlayersOnlyOf(const User& user) {
    // The local user is among the others, so a player in one of its groups is kept as well.
    // Example: the user has groups with players 1, 2 and 2, 3, and another user has 3. Then others
    // holds 3, and the result is 1 and 2, with 2 listed once.
    std::set<int64_t> others;
    for (const std::shared_ptr<User>& other : UserHandler::Instance().AllUsers())
        if (other->UserID() != user.UserID())
            for (const std::shared_ptr<PlayerGroup>& group : GroupsOf(*other))
                others.insert(group->playerIDs.begin(), group->playerIDs.end());
    std::vector<std::shared_ptr<Player>> players;
    for (const std::shared_ptr<PlayerGroup>& group : GroupsOf(user))
        for (const std::shared_ptr<Player>& player : group->iterablePlayers())
            if (!others.contains(player->playerID()) && std::ranges::find(players, player) == players.end())
                players.push_back(player);
    return players;
}

/// Opens the password dialog; the listener gets the password, or nothing when the adult cancels.
void AskForPassword(const std::string& title, std::function<void(std::optional<std::string>)> listener) {
    const Ref<TextFieldDialog> dialog =
        MenuManager::Instance()->ShowTextFieldDialog(title.empty() ? Language::Get("general_enter_password") : title,
                                                     ServerText("loginscreen_passfield"), std::move(listener));
    if (dialog) dialog->SetIsPassword(true);
}

}

namespace PasswordChecker {

void Forget() {
    lastUserID = 0;
    lastPWVerifiedTime = DateTime::MIN;
}

void PasswordCheck(PasswordDelegate listener, const std::string& title) {
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    // The local user has no account password to verify, and the answer is CANCELED rather than OK,
    // so a caller must not take it for permission.
    if (user->isLocal()) return listener(PasswordResult::CANCELED);
    // The limit is inclusive: 120 seconds after a success the answer is still OK, at 121 the
    // dialog opens again. An answer from memory does not renew the time, so the period runs from
    // the last real verification.
    if (lastUserID == user->UserID() && (DateTime::Now() - lastPWVerifiedTime).TotalSeconds() <= PASSWORD_TIMEOUT)
        return listener(PasswordResult::OK);
    // The capture copies the shared pointer, although user is a reference to the handler's own
    // field. The password is thus checked for, and remembered under, the user who was current when
    // the question was asked.
    AskForPassword(title, [listener, user](std::optional<std::string> password) {
        if (!password || !AuthServer::hasInstance()) return listener(PasswordResult::CANCELED);
        ProgressDialogUI::ShowProgressDialog(ServerText("contactingServer"));
        AuthServer::Instance().QueueNetworkCall([listener, user, password = *password] {
            AuthServer::Instance().VerifyPassword(
                user, password, [listener, user](AuthServer::VerifyPasswordResult result) {
                    ProgressDialogUI::CloseProgressDialog();
                    if (result == AuthServer::VerifyPasswordResult::passwordok) {
                        lastUserID = user->UserID();
                        lastPWVerifiedTime = DateTime::Now();
                        return listener(PasswordResult::OK);
                    }
                    MenuManager::Instance()->ShowErrorDialog(ServerText("loginscreen_passfield"),
                                                             Language::Get("playerManager_passwordVerifyFailed"),
                                                             [listener] { listener(PasswordResult::WRONG); });
                });
        });
    });
}

}

void ChangePassword::Describe(Description<ChangePassword>& d) {
    d.Base<BaseMenu>();
    d.Field("oldPass", &ChangePassword::oldPass);
    d.Field("newPass", &ChangePassword::newPass);
    d.Field("newPass2", &ChangePassword::newPass2);
    d.Field("submitButton", &ChangePassword::submitButton);
    d.Field("logOutDevices", &ChangePassword::logOutDevices);
    d.Field("password1Validator", &ChangePassword::password1Validator);
    d.Field("password2Validator", &ChangePassword::password2Validator);
    d.Operation("SubmitToServer", &ChangePassword::SubmitToServer);
    d.Operation("ValidateAll", &ChangePassword::ValidateAll);
}

void ChangePassword::OnCreate() {
    // Both fields share one check, because each verdict depends on the other field's text too. The
    // bound function holds a plain pointer to this menu, so the validators must not call it once
    // the menu is gone.
    password1Validator->textValidator = password2Validator->textValidator =
        std::bind_front(&ChangePassword::ValidateNewPassword, this);
}

void ChangePassword::OnShowMenu() {
    // Back from the message about a failed change, the texts stay for another try.
    if (std::exchange(keepTexts, false)) return;
    // Passwords from an earlier visit must not stay in the fields, so every ordinary opening
    // starts empty.
    for (const Ref<InputField>& field : {oldPass, newPass, newPass2})
        field->SetText("");
    logOutDevices->SetIsOnWithoutNotify(false);
    if (!Game::IsMobile) oldPass->Activate();
}

void ChangePassword::OnUpdate() {
    // Evaluated again on every update, since the connection can come and go without any change to
    // the texts.
    submitButton->SetInteractable(password1Validator->IsValid && password2Validator->IsValid &&
                                  AuthServer::ConnectionAvailable());
}

bool ChangePassword::ValidateNewPassword(const std::string& password) const {
    // An empty repetition is let through, so the first field is not marked wrong before the second
    // has been filled in. With "Abc" as the new password and "Ab" as the repetition, the
    // comparison fails for both fields.
    const std::string repetition = newPass2->GetText();
    return PasswordValidator::ValidatePassword(password, UserHandler::Instance().CurrentUser()->UserName()) &&
           (repetition.empty() || repetition == newPass->GetText());
}

// Typing in one field can change the verdict on the other, so both have to be validated together.
void ChangePassword::ValidateAll() {
    password1Validator->Validate();
    password2Validator->Validate();
}

void ChangePassword::SubmitToServer() {
    // The button's state carries the result of the last OnUpdate, so this also stops a submission
    // that arrives by some way other than a click.
    if (!submitButton->IsInteractable()) return;
    Log::Info("Change password on server");
    ProgressDialogUI::ShowProgressDialog("");
    // The texts are read now, while the call is being queued, so later typing does not alter what
    // is sent. The handle to the menu is tested when the answer arrives, as the menu may have been
    // destroyed by then.
    AuthServer::Instance().QueueNetworkCall([self = GetComponent<ChangePassword>(),
                                             user = UserHandler::Instance().CurrentUser(), old = oldPass->GetText(),
                                             password = newPass->GetText(), logOut = logOutDevices->IsOn()] {
        AuthServer::Instance().ChangePassword(user, old, password, logOut,
                                              [self](AuthServer::ChangePasswordResult result) {
                                                  if (self) self->ServerAnswered(result);
                                              });
    });
}

void ChangePassword::ServerAnswered(AuthServer::ChangePasswordResult result) {
    using enum AuthServer::ChangePasswordResult;
    ProgressDialogUI::CloseProgressDialog();
    MenuManager& menus = *MenuManager::Instance();
    // Must be set before a dialog opens, because OnShowMenu uses it up when the menu returns.
    // Success leaves it false, so the next showing empties the fields.
    keepTexts = result != succeeded;
    switch (result) {
    case succeeded:
        // The menu closes only from the message's callback, which keeps it in place beneath the
        // message until then.
        menus.ShowMessageDialog("", ServerText("changePasswordSucceeded"), [self = GetComponent<ChangePassword>()] {
            if (self) self->CloseMenu();
        });
        break;
    case oldPasswordFailure: menus.ShowErrorDialog("", ServerText("changePasswordPasswordFailed")); break;
    case connectiondown: menus.ShowErrorDialog("", ServerText("generalConnectionFailure")); break;
    case passwordNotComplexEnough: menus.ShowErrorDialog("", ServerText("newuser_password_tooltip")); break;
    default: menus.ShowErrorDialog("", ServerText("changePasswordFailed")); break;
    }
    Log::Info("Server answered {}", EnumName(result));
}

void DeleteUserAccount::Describe(Description<DeleteUserAccount>& d) {
    d.Base<Component>();
    d.Operation("AskToDelete", &DeleteUserAccount::AskToDelete);
}

void DeleteUserAccount::AskToDelete() {
    MenuManager::Instance()->ShowConfirmDialog(
        ServerText("deleteUserAccount"), ServerText("deleteUserAccountInfo"), [](bool yes) {
            if (!yes) return;
            // The password is asked for even if PasswordChecker remembers a recent success,
            // because the server call needs the text itself and only the time of the success is
            // kept.
            AskForPassword({}, [](std::optional<std::string> password) {
                if (!password || !AuthServer::hasInstance()) return;
                ProgressDialogUI::ShowProgressDialog(ServerText("contactingServer"));
                TryToDeleteUserAccount(UserHandler::Instance().CurrentUser(), *password);
            });
        });
}

void DeleteUserAccount::TryToDeleteUserAccount(std::shared_ptr<User> user, const std::string& password) {
    // The captured pointer keeps the User object alive after DeleteUser has taken it out of the
    // handler; its name is still needed for the closing message.
    AuthServer::Instance().QueueNetworkCall([user, password] {
        AuthServer::Instance().DeleteUserAccount(user, password, [user](AuthServer::DeleteUserAccountResult result) {
            using enum AuthServer::DeleteUserAccountResult;
            ProgressDialogUI::CloseProgressDialog();
            MenuManager& menus = *MenuManager::Instance();
            const std::string title = ServerText("deleteUserAccount");
            if (result == succeeded) {
                // The children's data go with the account, unless another adult here keeps them too.
                const std::vector<std::shared_ptr<Player>> players = PlayersOnlyOf(*user);
                // Has to follow the collecting of the players: this deletes the default and
                // archive groups from which that list is made.
                UserHandler::Instance().DeleteUser(*user);
                // The account is already gone from the server, so there is no token to withdraw.
                // The call also clears the current user, and CurrentUser falls back to the local
                // one.
                UserHandler::Instance().RemoveAutoLogin(false);
                for (const std::shared_ptr<Player>& player : players)
                    PlayerHandler::DeletePlayer(player);
                const std::string text =
                    Text::Replace(ServerText("deleteUserAccountSuccess"), "EMAIL", user->UserName());
                // The login screen is opened from the message's callback, so that changing the
                // scene does not sweep the message away.
                return menus.ShowMessageDialog(title, text,
                                               [] { Game::Instance()->ActivateModule(SceneName::LoginScreen, true); });
            }
            if (result == otherfailure)
                return menus.ShowErrorDialog(title, ServerText("deleteUserAccountFailure") +
                                                        ServerText("serverStatus_notUnderstood"));
            menus.ShowErrorDialog(title, Language::Get("playerManager_passwordVerifyFailed"));
        });
    });
}

void AccountOnly::Describe(Description<AccountOnly>& d) {
    d.Base<Component>();
}

void AccountOnly::OnEnable() {
    // Tested only on enabling. An object switched off here must be activated by other code before
    // the user is looked at again.
    if (UserHandler::Instance().CurrentUser()->isLocal()) sceneObject->SetActive(false);
}

}
