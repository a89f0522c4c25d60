/*
 * Switches between the panels of the login scene and hands over to the player selector. ShowScreen
 * picks a panel, and Show hides the others before it activates that one, so at most one is
 * visible. Dialogs and menus come in through ShowScreenNextFrame, which finds the running module
 * and lets a routine wait a frame. Both ways out, logged in or offline, lead to PlayerSelector.
 */
#include "accounts/login/LoginScreen.h"

#include "accounts/UserHandler.h"
#include "accounts/login/LoginForms.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/title/EULAForm.h"
#include "ui/input/GUIHandler.h"

namespace WendraGame {

WENDRA_COMPONENT(LoginScreen);

void LoginScreen::Describe(Description<LoginScreen>& d) {
    d.Base<GameModule>();
    d.Field("loginUserGroup", &LoginScreen::loginUserGroup);
    d.Field("loginManager", &LoginScreen::loginManager);
    d.Field("registerUserGroup", &LoginScreen::registerUserGroup);
    d.Field("registerDefaultInput", &LoginScreen::registerDefaultInput);
    d.Field("forgottenPasswordGroup", &LoginScreen::forgottenPasswordGroup);
    d.Field("eulaGroup", &LoginScreen::eulaGroup);
    d.Field("eulaScroll", &LoginScreen::eulaScroll);
    d.Field("introGroup", &LoginScreen::introGroup);
    d.Field("offlinePlayRelated", &LoginScreen::offlinePlayRelated);
    d.Operation("ShowScreen", &LoginScreen::ShowScreen);
    d.Operation("LoginSuccess", &LoginScreen::LoginSuccess);
    d.Operation("PlayOffline", &LoginScreen::PlayOffline);
}

void LoginScreen::OnCreate() {
    UserHandler::Instance().RemoveAutoLogin(true);
    PlayerSelector::ForcePlayersReload();
    // Where local play is not allowed, everything that offers it is hidden once, here; nothing in
    // this class shows it again.
    if (!GameSettings::onlineSettings.AllowLocalMode())
        for (const Ref<SceneObject>& object : offlinePlayRelated)
            object->SetActive(false);
    ShowScreen(LoginScreens::LoginUser);
}

void LoginScreen::ShowScreenNextFrame(LoginScreens screen) {
    if (const auto login = FindModule<LoginScreen>()) login->StartRoutine(login->ShowLater(screen));
}

// The wait lets the closing menu finish its frame before the panel and the focus change.
Routine LoginScreen::ShowLater(LoginScreens screen) {
    co_await NextFrame();
    ShowScreen(screen);
}

void LoginScreen::ShowScreen(LoginScreens screen) {
    switch (screen) {
    case LoginScreens::RegisterUser: Show(registerUserGroup, registerDefaultInput); break;
    case LoginScreens::LoginUser: Show(loginUserGroup, loginManager->NextField()); break;
    case LoginScreens::ForgotPassword: Show(forgottenPasswordGroup); break;
    case LoginScreens::eula: ShowAgreement(); break;
    case LoginScreens::intro:
        // The intro panel is optional. Without it the error is logged and the current panel stays,
        // as Hide is not reached.
        if (introGroup)
            Show(introGroup);
        else
            Log::Error("Intro screen not found!");
        break;
    default: break;
    }
    // Runs for every value, also for one without a panel such as changePassword, which leaves the
    // visible panel as it is.
    GUIHandler::SetDisabledUIObjects(false);
}

// The focus may be null for a panel without a first field. On mobile platforms no field is
// activated, so the user has to tap one.
void LoginScreen::Show(Ref<SceneObject> panel, Ref<InputField> focus) {
    Hide();
    panel->SetActive(true);
    if (focus && !Platform::IsMobile()) focus->Activate();
}

// With no agreement text to show, the step is skipped and registration opens directly.
void LoginScreen::ShowAgreement() {
    if (!EULAForm::HasEULAText()) return Show(registerUserGroup);
    Show(eulaGroup);
    eulaScroll->SetVerticalPosition(1);
}

// Skips panels that are not set, which the optional intro panel needs.
void LoginScreen::Hide() {
    for (const Ref<SceneObject>& panel :
         {loginUserGroup, forgottenPasswordGroup, registerUserGroup, eulaGroup, introGroup})
        if (panel) panel->SetActive(false);
}

void LoginScreen::LoginSuccess() {
    Log::Info("Got auth token, load player selector");
    PlayerSelector::StartPlayerSelector();
}

// Signs out first, so the selector does not start with an account still signed in.
void LoginScreen::PlayOffline() {
    UserHandler::Instance().LogOut();
    PlayerSelector::StartPlayerSelector();
}

bool LoginScreen::ExitModule() {
    Tolvani::ExitGame();
    return true;
}

}
