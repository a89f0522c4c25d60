#pragma once

#include "engine/scene/Event.h"
#include "ui/menus/Dialogs.h"

namespace WendraGame {

class UserLogin;

/// Tells of a refused login or a taken address, and offers the form for a forgotten password.
class LoginFailDialog : public BaseDialogUI {
public:
    static void Describe(Description<LoginFailDialog>& d);

    static void Open(std::string text);

    void Cancel();
    void ForgotPassword();
    void OnShowMenu() override { canceled = forgotPassword = false; }
    void CallListeners() override;

    Ref<Label> message;
    DefaultDelegate cancelListener;
    DefaultDelegate forgotPasswordListener;

private:
    bool canceled = false;
    bool forgotPassword = false;
};

/// Shows who is signed in, and lets them sign out or someone else sign in.
class LoginDialog : public BaseMenu {
public:
    static void Describe(Description<LoginDialog>& d);

    void UpdateUser();
    void Logout();
    void UserChanged();
    void Close();

    Event<> closeEvent;
    Event<> userChangedEvent;

private:
    void OnEnable() override { UpdateUser(); }

    Ref<UserLogin> userLogin;
    Ref<Label> userNameField;
    Ref<SceneObject> logoutButton;
};

/// Leaves its menu for the login screen's registration form.
class RegisterButton : public Component {
public:
    static void Describe(Description<RegisterButton>& d);

    void OnClick();
};

/// Leaves its menu for the login screen's form for a forgotten password.
class ForgotPasswordButton : public Component {
public:
    static void Describe(Description<ForgotPasswordButton>& d);

    void OnClick();
};

}
