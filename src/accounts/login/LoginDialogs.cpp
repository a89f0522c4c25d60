/*
 * Runs the menus around the login screen: the notice of a refusal, the menu of the current
 * account, and two buttons that lead to other forms. The notice only records the button pressed
 * and acts on it in CallListeners. Changes of form go through LoginScreen::ShowScreenNextFrame.
 * The account menu reads its user afresh from UserHandler at each refresh.
 */
#include "accounts/login/LoginDialogs.h"

#include "accounts/UserHandler.h"
#include "accounts/login/LoginForms.h"
#include "accounts/login/LoginScreen.h"
#include "core/text/Language.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(LoginFailDialog);
WENDRA_COMPONENT(LoginDialog);
WENDRA_COMPONENT(RegisterButton);
WENDRA_COMPONENT(ForgotPasswordButton);

void LoginFailDialog::Describe(Description<LoginFailDialog>& d) {
    d.Base<BaseDialogUI>();
    d.Field("message", &LoginFailDialog::message);
    d.Operation("Cancel", &LoginFailDialog::Cancel);
    d.Operation("ForgotPassword", &LoginFailDialog::ForgotPassword);
}

void LoginFailDialog::Open(std::string text) {
    MenuManager::Instance()->SwitchMenu(MenuManager::LOGIN_FAIL_DIALOG, [&](Ref<SceneObject> menu) {
        const auto dialog = menu->GetComponent<LoginFailDialog>();
        dialog->message->text = text;
        dialog->forgotPasswordListener = [] { LoginScreen::ShowScreenNextFrame(LoginScreens::ForgotPassword); };
    });
}

// The flag is set before CloseMenu, so that CallListeners finds the choice however early in the
// closing it runs.
void LoginFailDialog::Cancel() {
    canceled = true;
    CloseMenu();
}

void LoginFailDialog::ForgotPassword() {
    forgotPassword = true;
    CloseMenu();
}

// A cancel outranks the other choice. If neither button was pressed, both flags are still false
// from OnShowMenu and no listener runs.
void LoginFailDialog::CallListeners() {
    if (canceled && cancelListener) cancelListener();
    if (!canceled && forgotPassword && forgotPasswordListener) forgotPasswordListener();
}

void LoginDialog::Describe(Description<LoginDialog>& d) {
    d.Base<BaseMenu>();
    d.Field("userLogin", &LoginDialog::userLogin);
    d.Field("userNameField", &LoginDialog::userNameField);
    d.Field("logoutButton", &LoginDialog::logoutButton);
    d.Field("closeEvent", &LoginDialog::closeEvent);
    d.Field("userChangedEvent", &LoginDialog::userChangedEvent);
    d.Operation("Logout", &LoginDialog::Logout);
    d.Operation("UserChanged", &LoginDialog::UserChanged);
    d.Operation("Close", &LoginDialog::Close);
}

// Needs a current user, as the pointer is dereferenced untested. The local user has no account to
// leave, so the logout button is hidden and a translated caption stands in for the name.
void LoginDialog::UpdateUser() {
    const User& user = *UserHandler::Instance().CurrentUser();
    logoutButton->SetActive(!user.isLocal());
    userNameField->text = user.isLocal() ? Language::Get("playerSelector_localUser") : user.UserName();
}

void LoginDialog::Logout() {
    UserHandler::Instance().LogOut();
    UserChanged();
}

// Refreshes this menu before raising the event, so listeners run when it already shows the new
// user.
void LoginDialog::UserChanged() {
    UpdateUser();
    userChangedEvent.Raise();
}

void LoginDialog::Close() {
    closeEvent.Raise();
    BackToPreviousMenu();
}

void RegisterButton::Describe(Description<RegisterButton>& d) {
    d.Operation("OnClick", &RegisterButton::OnClick);
}

// Where no LoginScreen is found, the second call has no effect and the click merely goes back.
void RegisterButton::OnClick() {
    MenuManager::Instance()->BackToPreviousMenu();
    LoginScreen::ShowScreenNextFrame(LoginScreens::RegisterUser);
}

void ForgotPasswordButton::Describe(Description<ForgotPasswordButton>& d) {
    d.Operation("OnClick", &ForgotPasswordButton::OnClick);
}

void ForgotPasswordButton::OnClick() {
    MenuManager::Instance()->BackToPreviousMenu();
    LoginScreen::ShowScreenNextFrame(LoginScreens::ForgotPassword);
}

}
