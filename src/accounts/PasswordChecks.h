#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Enum.h"
#include "net/AuthServer.h"
#include "ui/menus/BaseMenu.h"

#include <functional>

namespace WendraGame {

class Button;
class InputField;
class InputFieldValidator;
class Toggle;
class User;

/// Asks a signed-in adult for the password again before something that only they may do, such as setting a child's
/// pass code. A success is remembered for two minutes.
namespace PasswordChecker {

WENDRA_ENUM(PasswordResult, int32_t, OK, WRONG, CANCELED);
using PasswordDelegate = std::function<void(PasswordResult)>;

constexpr double PASSWORD_TIMEOUT = 120.0;

/// Calls the listener exactly once. An empty title asks in the usual words.
void PasswordCheck(PasswordDelegate listener, const std::string& title = {});
/// Forgets the remembered success, as a new run would.
void Forget();

}

/// Where a signed-in adult changes the account's password.
class ChangePassword : public BaseMenu {
public:
    static void Describe(Description<ChangePassword>& d);

    void OnShowMenu() override;
    void SubmitToServer();
    void ServerAnswered(AuthServer::ChangePasswordResult result);
    bool ValidateNewPassword(const std::string& password) const;
    void ValidateAll();

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<InputField> oldPass, newPass, newPass2;
    Ref<Button> submitButton;
    Ref<Toggle> logOutDevices;
    Ref<InputFieldValidator> password1Validator, password2Validator;
    bool keepTexts = false;
};

/// Deletes the signed-in adult's account on the server and everything this device keeps for it.
class DeleteUserAccount : public Component {
public:
    static void Describe(Description<DeleteUserAccount>& d);

    void AskToDelete();
    static void TryToDeleteUserAccount(std::shared_ptr<User> user, const std::string& password);
};

/// Hides its object while the local user, who has no account, is current.
class AccountOnly : public Component {
public:
    static void Describe(Description<AccountOnly>& d);

private:
    void OnEnable() override;
};

}
