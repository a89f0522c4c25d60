/*
 * Runs the three account forms: login, registration and the request for a new password. Validators
 * judge the text, and each form's OnUpdate turns their verdicts into the state of its submit
 * button. A submission opens a progress dialog, copies the field texts into a call and queues it
 * on AuthServer. The answer comes back to a callback of the same form, which closes the progress
 * dialog before it shows a result or moves on. The callbacks must keep that order, or the progress
 * dialog would still be open when the next one appears.
 */
#include "accounts/login/LoginForms.h"

#include "accounts/Validators.h"
#include "accounts/login/LoginDialogs.h"
#include "accounts/login/LoginScreen.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Description.h"
#include "shell/Tolvani.h"
#include "ui/menus/MenuManager.h"

#include "net/protocol/StatusText.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

// Applies to the address and the password alike: "ab" keeps the login button off, "abc" is enough.
// This is only a check for plausible input; the server decides whether the login is right.
constexpr int SHORTEST_LOGIN_TEXT = 3;

std::string ServerText(std::string_view key) {
    return Language::Get(key, "Servers");
}

void ShowError(std::string_view key) {
    MenuManager::Instance()->ShowErrorDialog("", ServerText(key));
}

// The call may run after the form has changed, so callers capture the field texts by value instead
// of reading them inside the call.
void Queue(DefaultDelegate call) {
    AuthServer::Instance().QueueNetworkCall(std::move(call));
}

/// Whether the repetition agrees, or is still to be typed.
bool Agree(const InputField& first, const InputField& repetition) {
    // An empty repetition passes, so the first field is not marked wrong while the second is
    // untouched. With "abc" in the first field, "" and "abc" agree, but "ab" does not.
    return repetition.GetText().empty() || repetition.GetText() == first.GetText();
}

}

WENDRA_COMPONENT(UserLogin);
WENDRA_COMPONENT(UserRegistration);
WENDRA_COMPONENT(ForgotPassword);

void UserLogin::Describe(Description<UserLogin>& d) {
    d.Field("loginEmailInput", &UserLogin::loginEmailInput);
    d.Field("loginPasswordInput", &UserLogin::loginPasswordInput);
    d.Field("loginSubmitButton", &UserLogin::loginSubmitButton);
    d.Field("stayLoggedToggle", &UserLogin::stayLoggedToggle);
    d.Field("emailValidator", &UserLogin::emailValidator);
    d.Field("passwordValidator", &UserLogin::passwordValidator);
    d.Field("loginSuccessEvent", &UserLogin::loginSuccessEvent);
    d.Operation("LoginButtonPressed", &UserLogin::LoginButtonPressed);
}

// Both fields get the same rule. It must be in place before OnUpdate can make use of the verdicts.
void UserLogin::OnCreate() {
    emailValidator->textValidator = passwordValidator->textValidator = [](const std::string& text) {
        return Text::Length(text) >= SHORTEST_LOGIN_TEXT;
    };
}

void UserLogin::OnUpdate() {
    loginSubmitButton->interactable = emailValidator->IsValid && passwordValidator->IsValid;
}

// LoginScreen puts the focus here when it opens the login form, so a user whose address is already
// filled in can go straight to the password.
Ref<InputField> UserLogin::NextField() const {
    return loginEmailInput->GetText().empty() ? loginEmailInput : loginPasswordInput;
}

// The button's state serves as the guard, so a call that does not come from a click on it is held
// to the same rule. That state dates from the last OnUpdate.
void UserLogin::LoginButtonPressed() {
    if (!loginSubmitButton->interactable) return;
    ProgressDialogUI::ShowProgressDialog(ServerText("login_wait"));
    Queue([email = loginEmailInput->GetText(), password = loginPasswordInput->GetText(), device = Tolvani::deviceName,
           permanent = stayLoggedToggle->IsOn(), answer = Bind(this, &UserLogin::LoginWithPasswordCallback)] {
        AuthServer::Instance().LoginWithPassword(email, password, device, permanent, answer);
    });
}

// The waiting time that the server sends along is not used; a blocked user sees a general message
// without a number of seconds.
void UserLogin::LoginWithPasswordCallback(WendraStatusCode status, int64_t) {
    ProgressDialogUI::CloseProgressDialog();
    switch (status) {
    case WendraStatusCode::OK:
    // A password that has to be changed still counts as a login: the success event is raised and
    // nothing here asks for a new one.
    case WendraStatusCode::PasswordOkRequireChange: return loginSuccessEvent.Raise();
    case WendraStatusCode::NoConnection: return ShowError("loginFailedNoConnection");
    case WendraStatusCode::UserNotActive: return ShowError("loginFailedUserInactive");
    // Wrong credentials get the dialog that also offers the form for a forgotten password. The
    // other refusals would not be helped by it and get a plain error.
    case WendraStatusCode::InvalidLogin:
        return LoginFailDialog::Open(ServerText("loginscreen_usernameOrPasswordFailed"));
    case WendraStatusCode::BruteForceIP:
    case WendraStatusCode::BruteForceUser: return ShowError("loginscreen_bruteforce");
    // Statuses without a text of their own end up here, with an untranslated message that includes
    // the status description.
    default: MenuManager::Instance()->ShowErrorDialog("Error", "Error during login - " + DescribeStatus(status));
    }
}

void UserRegistration::Describe(Description<UserRegistration>& d) {
    d.Field("newUserEmailInput", &UserRegistration::newUserEmailInput);
    d.Field("newUserEmailInput2", &UserRegistration::newUserEmailInput2);
    d.Field("newUserPasswordInput", &UserRegistration::newUserPasswordInput);
    d.Field("newUserPasswordInput2", &UserRegistration::newUserPasswordInput2);
    d.Field("newUserSubmitButton", &UserRegistration::newUserSubmitButton);
    d.Field("email1Validator", &UserRegistration::email1Validator);
    d.Field("email2Validator", &UserRegistration::email2Validator);
    d.Field("password1Validator", &UserRegistration::password1Validator);
    d.Field("password2Validator", &UserRegistration::password2Validator);
    d.Operation("ValidateAll", &UserRegistration::ValidateAll);
    d.Operation("CreateNewUser", &UserRegistration::CreateNewUser);
}

// Both fields of a pair share one rule, so either of them turns invalid when the two texts differ.
void UserRegistration::OnCreate() {
    email1Validator->textValidator = email2Validator->textValidator =
        std::bind_front(&UserRegistration::ValidateEmail, this);
    password1Validator->textValidator = password2Validator->textValidator =
        std::bind_front(&UserRegistration::ValidateNewUserPassword, this);
}

// Unlike the login form, this one also needs a connection. The button goes off when the connection
// is lost, even if all four fields are valid.
void UserRegistration::OnUpdate() {
    newUserSubmitButton->interactable = email1Validator->IsValid && email2Validator->IsValid &&
                                        password1Validator->IsValid && password2Validator->IsValid &&
                                        AuthServer::ConnectionAvailable();
}

// The format check looks at the text passed in, while the comparison reads both fields directly.
// The result is therefore the same kind of verdict whichever of the two fields is being checked.
bool UserRegistration::ValidateEmail(const std::string& email) const {
    return EmailValidator::ValidateEmail(email) && Agree(*newUserEmailInput, *newUserEmailInput2);
}

// The password is judged together with the first address field, so editing the address can change
// the verdict on a password that was not touched.
bool UserRegistration::ValidateNewUserPassword(const std::string& password) const {
    return PasswordValidator::ValidatePassword(password, newUserEmailInput->GetText()) &&
           Agree(*newUserPasswordInput, *newUserPasswordInput2);
}

void UserRegistration::ValidateAll() {
    for (const auto& validator : {email1Validator, email2Validator, password1Validator, password2Validator})
        validator->Validate();
}

// Only the first field of each pair is sent; the validators have already compared it with its
// repetition.
void UserRegistration::CreateNewUser() {
    Log::Info("Create new user");
    ProgressDialogUI::ShowProgressDialog(ServerText("registering_wait"));
    Queue([email = newUserEmailInput->GetText(), password = newUserPasswordInput->GetText(),
           answer = Bind(this, &UserRegistration::UserRegisteredCallback)] {
        AuthServer::Instance().RegisterUser(email, password, answer);
    });
}

void UserRegistration::UserRegisteredCallback(AuthServer::RegisterUserResult result) {
    using enum AuthServer::RegisterUserResult;
    ProgressDialogUI::CloseProgressDialog();
    switch (result) {
    case succeeded:
        // The form is cleared and left through the message's callback, not at once, so the user
        // can read the news first.
        return MenuManager::Instance()->ShowMessageDialog("", ServerText("registration_successInfo"),
                                                          Bind(this, &UserRegistration::ReturnToLogin));
    case connectiondown: return ShowError("loginFailedNoConnection");
    // The address already has an account, so this uses the dialog that offers to recover its
    // password.
    case userexists: return LoginFailDialog::Open(ServerText("registrationFailedUserAlreadyExists"));
    case passwordbad:
        // Joins the refusal and the hint on what a good password needs into one message.
        return MenuManager::Instance()->ShowErrorDialog("", ServerText("passwordNotStrongEnough") + " " +
                                                                ServerText("newuser_password_tooltip"));
    case usernamebad: return ShowError("registrationFailedBadUserName");
    case bruteforced: return ShowError("loginscreen_bruteforce");
    default: MenuManager::Instance()->ShowErrorDialog("Error", "Unknown error.");
    }
}

// Blanks the fields before leaving, so the address and password are gone when the form is next
// opened. The switch waits a frame because the message dialog may still be closing.
void UserRegistration::ReturnToLogin() {
    for (const auto& field : {newUserEmailInput, newUserEmailInput2, newUserPasswordInput, newUserPasswordInput2})
        field->SetText("");
    // Takes effect at once; the next OnUpdate works the state out again from the validators.
    newUserSubmitButton->interactable = false;
    LoginScreen::ShowScreenNextFrame(LoginScreens::LoginUser);
}

void ForgotPassword::Describe(Description<ForgotPassword>& d) {
    d.Field("forgotPassInput", &ForgotPassword::forgotPassInput);
    d.Field("forgotPassButton", &ForgotPassword::forgotPassButton);
    d.Field("forgotPassValidator", &ForgotPassword::forgotPassValidator);
    d.Operation("RetrievePasswordFromServer", &ForgotPassword::RetrievePasswordFromServer);
}

void ForgotPassword::OnCreate() {
    forgotPassValidator->textValidator = EmailValidator::ValidateEmail;
}

// InstanceProcessing keeps the button off while the server is busy, so a second request cannot be
// started from it in the meantime.
void ForgotPassword::OnUpdate() {
    forgotPassButton->interactable = forgotPassValidator->IsValid && !AuthServer::InstanceProcessing();
}

void ForgotPassword::RetrievePasswordFromServer() {
    Log::Info("Retrieve pass");
    ProgressDialogUI::ShowProgressDialog("");
    Queue([email = forgotPassInput->GetText(), answer = Bind(this, &ForgotPassword::ServerAnswered)] {
        AuthServer::Instance().RequestNewPasswordToEmail(email, answer);
    });
}

// Any result but success gives the same error and leaves the form open for another try. The exact
// result goes only to the log.
void ForgotPassword::ServerAnswered(AuthServer::RequestPasswordResult result) {
    ProgressDialogUI::CloseProgressDialog();
    if (result == AuthServer::RequestPasswordResult::succeeded)
        MenuManager::Instance()->ShowMessageDialog("", ServerText("loginscreen_retrievePassSucceeded"),
                                                   [] { LoginScreen::ShowScreenNextFrame(LoginScreens::LoginUser); });
    else
        ShowError("loginscreen_retrievePassFailed");
    Log::Info("Server answered {}", EnumName(result));
}

}
