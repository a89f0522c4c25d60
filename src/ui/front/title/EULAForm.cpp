/*
 * Shows the agreement with the version filled in, and holds back acceptance until the privacy
 * policy is ticked, where there is one. The two static queries need no form, so a caller can ask
 * first whether one has to be shown. Accepting and declining end in events, and what follows is up
 * to their listeners.
 */
#include "ui/front/title/EULAForm.h"

#include "core/LaunchConfig.h"
#include "core/run/VersionInfo.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"

namespace WendraGame {
namespace {

std::string AgreementText() {
    // An override that loads wins even when it is empty; the localised text is then not consulted,
    // and HasEULAText returns false.
    if (auto replacement = Resources::LoadText(EULAForm::EULA_OVERRIDE_RES)) return std::move(*replacement);
    return Language::Has("newuser_eula", "Servers") ? Language::Get("newuser_eula", "Servers") : "";
}

}

WENDRA_COMPONENT(EULAForm);

void EULAForm::Describe(Description<EULAForm>& d) {
    d.Field("eulaText", &EULAForm::eulaText);
    d.Field("privacyPolicyToggle", &EULAForm::privacyPolicyToggle);
    d.Field("acceptButton", &EULAForm::acceptButton);
    d.Field("onEulaAccepted", &EULAForm::onEulaAccepted);
    d.Field("onEulaDeclined", &EULAForm::onEulaDeclined);
    d.Operation("AcceptEULA", &EULAForm::AcceptEULA);
    d.Operation("DeclineEULA", &EULAForm::DeclineEULA);
    d.Operation("Quit", &EULAForm::Quit);
}

bool EULAForm::HasEULAText() {
    return !AgreementText().empty();
}

bool EULAForm::IsEULAAccepted() {
    return Preferences::GetInt(EULA_ACCEPTED_KEY) == 1;
}

void EULAForm::OnStart() {
    const std::string version = LaunchConfig::Instance().GameName + " " + VersionInfo::Instance().versionName;
    if (eulaText) eulaText->text = Text::Replace(AgreementText(), VERSION_INFO, version);
}

// Runs at each enabling, so a tick from an earlier showing does not count again.
void EULAForm::OnEnable() {
    const bool hasPolicy = !GameSettings::onlineSettings.PrivacyPolicyURL.empty();
    privacyPolicyToggle->sceneObject->SetActive(hasPolicy);
    // Set silently, because the button's state is worked out directly below.
    privacyPolicyToggle->SetIsOnWithoutNotify(false);
    // The toggle's value goes straight to the button. AddUnique keeps repeated enabling from
    // piling up handlers.
    privacyPolicyToggle->onValueChanged.AddUnique(&*acceptButton, &Button::SetInteractable);
    acceptButton->interactable = !hasPolicy;
}

void EULAForm::AcceptEULA() {
    // Stored before the event is raised, so that a listener asking IsEULAAccepted already gets
    // true.
    Preferences::SetInt(EULA_ACCEPTED_KEY, 1);
    Preferences::Save();
    Log::Info("User accepted EULA.");
    onEulaAccepted.Raise();
}

// Nothing is stored here, so an acceptance saved earlier stays in force.
void EULAForm::DeclineEULA() {
    Log::Info("User declined EULA.");
    onEulaDeclined.Raise();
}

void EULAForm::Quit() {
    ApplicationExit::Exit();
}

}
