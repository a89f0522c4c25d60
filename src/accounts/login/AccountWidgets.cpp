/*
 * Fits the login controls and the privacy link to the online settings and to whether someone is
 * signed in. The widgets do not call one another; each reads the settings or the current user for
 * itself, mostly at the moment it is enabled. Only LoginButtonVisibility keeps checking
 * afterwards, to hold its button back while a server is busy.
 */
#include "accounts/login/AccountWidgets.h"

#include "accounts/UserHandler.h"
#include "core/text/Language.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "net/AuthServer.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {
namespace {

// A user who is not local counts as signed in. There must be a current user, as the pointer is
// used directly.
bool IsSignedIn() {
    return !UserHandler::Instance().CurrentUser()->isLocal();
}

}

WENDRA_COMPONENT(LoginButtonVisibility);
WENDRA_COMPONENT(LoginTranslation);
WENDRA_COMPONENT(UserOptionsVisibility);
WENDRA_COMPONENT(PrivacyPolicyLink);

void LoginButtonVisibility::Describe(Description<LoginButtonVisibility>& d) {
    d.Field("loginButton", &LoginButtonVisibility::loginButton);
}

void LoginButtonVisibility::OnEnable() {
    loginButton->SetActive(GameSettings::onlineSettings.useServers());
}

// For someone signed in, the button is locked while any of the three servers is processing. With a
// local user the method returns early and leaves the button as it last was.
void LoginButtonVisibility::OnUpdate() {
    if (!loginButton->ActiveSelf() || !IsSignedIn()) return;
    loginButton->GetComponent<Button>()->interactable =
        !AuthServer::InstanceProcessing() && !GameServer::InstanceProcessing() && !LogServer::InstanceProcessing();
}

void LoginTranslation::Describe(Description<LoginTranslation>& d) {
    d.Field("tmp", &LoginTranslation::tmp);
}

// The text is chosen on enabling, so a sign-in while the label is on show appears only when it is
// next enabled.
void LoginTranslation::OnEnable() {
    tmp->text = Language::Get(IsSignedIn() ? "loginscreen_logout" : "loginscreen_login", "Servers");
}

void UserOptionsVisibility::Describe(Description<UserOptionsVisibility>& d) {
    d.Field("loginButton", &UserOptionsVisibility::loginButton);
    d.Field("userOptionsButton", &UserOptionsVisibility::userOptionsButton);
}

// At most one of the two buttons shows: login for a local user, options for one who is signed in,
// and neither when the servers are not used.
void UserOptionsVisibility::OnEnable() {
    if (!loginButton) return;
    const bool online = GameSettings::onlineSettings.useServers();
    loginButton->SetActive(online && !IsSignedIn());
    userOptionsButton->SetActive(online && IsSignedIn());
}

void PrivacyPolicyLink::Describe(Description<PrivacyPolicyLink>& d) {
    d.Field("linkHoverColor", &PrivacyPolicyLink::linkHoverColor);
    d.Operation("OpenPrivacyPolicyLink", &PrivacyPolicyLink::OpenPrivacyPolicyLink);
}

void PrivacyPolicyLink::OnCreate() {
    linkText = GetComponentInChildren<Label>();
    // Kept so that OnPointerExit can restore the colour that hovering replaces.
    linkColor = linkText->color;
    sceneObject->SetActive(!GameSettings::onlineSettings.PrivacyPolicyURL.empty());
}

void PrivacyPolicyLink::OpenPrivacyPolicyLink() {
    const std::string& address = GameSettings::onlineSettings.PrivacyPolicyURL;
    if (!address.empty()) Platform::OpenUrl(address);
}

void PrivacyPolicyLink::OnPointerEnter(PointerEvent&) {
    linkText->color = linkHoverColor;
    linkText->underline = false;
}

void PrivacyPolicyLink::OnPointerExit(PointerEvent&) {
    linkText->color = linkColor;
    linkText->underline = true;
}

}
