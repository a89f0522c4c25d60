#pragma once

#include "engine/base/Enum.h"
#include "shell/GameModule.h"

namespace WendraGame {

class InputField;
class ScrollView;
class UserLogin;

WENDRA_ENUM(LoginScreens, int32_t, RegisterUser = 1, LoginUser, ForgotPassword, changePassword, eula, intro);

/// Where an adult logs in, makes an account, asks for a new password, or chooses to play on this device alone.
/// Opening it signs out whoever was signed in.
class LoginScreen : public GameModule {
public:
    static void Describe(Description<LoginScreen>& d);

    /// For menus and dialogs, which are still closing in this frame. Does nothing in another scene.
    static void ShowScreenNextFrame(LoginScreens screen);

    void ShowScreen(LoginScreens screen);
    void Hide();
    void LoginSuccess();
    void PlayOffline();
    bool ExitModule() override;

private:
    void OnCreate() override;
    void Show(Ref<SceneObject> panel, Ref<InputField> focus = nullptr);
    void ShowAgreement();
    Routine ShowLater(LoginScreens screen);

    Ref<SceneObject> loginUserGroup;
    Ref<UserLogin> loginManager;
    Ref<SceneObject> registerUserGroup;
    Ref<InputField> registerDefaultInput;
    Ref<SceneObject> forgottenPasswordGroup;
    Ref<SceneObject> eulaGroup;
    Ref<ScrollView> eulaScroll;
    Ref<SceneObject> introGroup;
    std::vector<Ref<SceneObject>> offlinePlayRelated;
};

}
