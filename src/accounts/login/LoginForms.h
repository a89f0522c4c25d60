#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "net/AuthServer.h"

namespace WendraGame {

class Button;
class InputField;
class InputFieldValidator;
class Toggle;

class UserLogin : public Component {
public:
    static void Describe(Description<UserLogin>& d);

    /// The address while it is empty, and then the password.
    Ref<InputField> NextField() const;
    /// Does nothing until both fields are filled in.
    void LoginButtonPressed();
    void LoginWithPasswordCallback(WendraStatusCode status, int64_t secondsLeftToLoginAgain);

    Event<> loginSuccessEvent;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<InputField> loginEmailInput, loginPasswordInput;
    Ref<Button> loginSubmitButton;
    Ref<Toggle> stayLoggedToggle;
    Ref<InputFieldValidator> emailValidator, passwordValidator;
};

class UserRegistration : public Component {
public:
    static void Describe(Description<UserRegistration>& d);

    bool ValidateEmail(const std::string& email) const;
    bool ValidateNewUserPassword(const std::string& password) const;
    /// Each field's rule looks at other fields, so a change in one checks them all.
    void ValidateAll();
    void CreateNewUser();
    void UserRegisteredCallback(AuthServer::RegisterUserResult result);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void ReturnToLogin();

    Ref<InputField> newUserEmailInput, newUserEmailInput2, newUserPasswordInput, newUserPasswordInput2;
    Ref<Button> newUserSubmitButton;
    Ref<InputFieldValidator> email1Validator, email2Validator, password1Validator, password2Validator;
};

/// Has the server mail a new password.
class ForgotPassword : public Component {
public:
    static void Describe(Description<ForgotPassword>& d);

    void RetrievePasswordFromServer();
    void ServerAnswered(AuthServer::RequestPasswordResult result);

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<InputField> forgotPassInput;
    Ref<Button> forgotPassButton;
    Ref<InputFieldValidator> forgotPassValidator;
};

}
