/*
 * Carries the splash from its first frame to the next scene. OnStart has the assets fetched where
 * needed, and OnAssetsAvailable then either exits or starts ReadyRoutine, which initializes the
 * game. After that the timer in ReadyRoutine competes with a key press in OnUpdate; both call
 * StartNextModule, whose flag lets only the first through.
 */
#include "startup/SponsorScreen.h"

#include "accounts/AutoLoginManager.h"
#include "core/LaunchConfig.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"
#include "startup/OBBDownloader.h"
#include "startup/TolvaniInitializer.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/title/InfoLookup.h"
#include "ui/input/GInput.h"
#include "ui/menus/ErrorLogView.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(SponsorScreen);
WENDRA_COMPONENT(StartModule);

void SponsorScreen::Describe(Description<SponsorScreen>& d) {
    d.Field("showTime", &SponsorScreen::showTime);
    d.Field("welcomeSounds", &SponsorScreen::welcomeSounds);
    d.Field("obbDowloader", &SponsorScreen::obbDowloader);
    d.Field("title", &SponsorScreen::title);
}

void SponsorScreen::OnCreate() {
    if (title) title->text = LaunchConfig(GameConstants::GAME_ID).GameName;
    GInput::OnEscapePressedEvent.Add(this, &SponsorScreen::OnEscPressed);
}

bool SponsorScreen::OnEscPressed() {
    ApplicationExit::Exit();
    return true;
}

void SponsorScreen::OnStart() {
    // Elsewhere, or without a downloader, the splash goes on within this same call.
    if (obbDowloader && Platform::Kind() == PlatformKind::Android)
        StartRoutine(obbDowloader->DownloadOBBRoutine(Bind(this, &SponsorScreen::OnAssetsAvailable)));
    else
        OnAssetsAvailable(true);
}

void SponsorScreen::OnAssetsAvailable(bool available) {
    if (available) {
        StartRoutine(ReadyRoutine());
    } else {
        Log::Error("Failed to load OBB");
        ApplicationExit::Exit();
    }
}

Routine SponsorScreen::ReadyRoutine() {
    TolvaniInitializer::Initialize();
    co_await NextFrame();

    InfoLookup::FindInfo();
    if (!welcomeSounds.empty()) SoundEngine::Instance()->Play(Random::Pick(welcomeSounds));
    // Opens the way for OnUpdate; keys pressed during initialization are ignored until here.
    ready = true;
    co_await Seconds(showTime);
    // OnUpdate disables the component when a key ends the splash early, so the timer then does
    // nothing.
    if (Enabled()) StartNextModule();
}

void SponsorScreen::OnUpdate() {
    // The ready test stands first so that MenuManager isn't asked for before the initialization
    // has run. A key pressed while a menu is open doesn't end the splash.
    if (!ready || !Input::AnyKey() || MenuManager::Instance()->InMenus()) return;
    SetEnabled(false);
    StartNextModule();
}

void SponsorScreen::StartNextModule() {
    // The flag is set even if the call then stops for an exit or an error log, so a later call
    // does nothing either.
    if (std::exchange(nextModuleStarting, true) || Game::Exited()) return;
    if (ErrorLogView::HasInstance()) return;
    // The login screen is used only when servers are in use and no automatic login is set.
    if (AutoLoginManager().GetAutoLogin() || !GameSettings::onlineSettings.useServers()) {
        PlayerSelector::StartPlayerSelector();
    } else {
        Game::Instance()->ActivateModule(SceneName::LoginScreen);
    }
}

void StartModule::Describe(Description<StartModule>& d) {
    d.Field("sceneToStart", &StartModule::sceneToStart);
    d.Operation("OnClick", &StartModule::OnClick);
}

void StartModule::OnClick() {
    Game::Instance()->ActivateModule(sceneToStart);
}

}
