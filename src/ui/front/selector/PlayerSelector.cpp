/*
 * Runs the screen on which a player is chosen. OnCreate leaves the previous player and hooks up
 * the pause and firewall callbacks; OnStart either diverts to the login or offers the terms, loads
 * the players and follows the menus. While the screen is up, OnUpdate shows the state of the
 * server traffic and sends pending player data. Leaving the game goes through ExitModule, which
 * waits for export and synchronisation where needed. The presence of eulaScreen is shared state:
 * it keeps the buttons hidden.
 */
#include "ui/front/selector/PlayerSelector.h"

#include "accounts/UserHandler.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/TimedAvatarScaler.h"
#include "core/text/Language.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Description.h"
#include "net/WendraServerConnection.h"
#include "player/PlayerHandler.h"
#include "shell/Tolvani.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"
#include "ui/front/manager/ProfileExporter.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/title/EULAForm.h"
#include "ui/front/title/TitleWidgets.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

/// After a longer suspension, another device may well have changed the players.
constexpr double RELOAD_AFTER_MINUTES = 2.5;

void ShowSuspectedFirewallWarning() {
    MenuManager::Instance()->ShowErrorDialog(Language::Get("playerSelector_ErrorTitle"),
                                             Language::Get("firewallBlockSuspected", "Servers"));
}

}

WENDRA_COMPONENT(PlayerSelector);

void PlayerSelector::Describe(Description<PlayerSelector>& d) {
    d.Base<GameModule>();
    d.Field("strip", &PlayerSelector::strip);
    d.Field("sync", &PlayerSelector::sync);
    d.Field("playersCanvas", &PlayerSelector::playersCanvas);
    d.Field("buttonsCanvas", &PlayerSelector::buttonsCanvas);
    d.Field("searchFieldCanvas", &PlayerSelector::searchFieldCanvas);
    d.Field("buttonsPanel", &PlayerSelector::buttonsPanel);
    d.Field("playerGroupPanel", &PlayerSelector::playerGroupPanel);
    d.Field("newPlayerButton", &PlayerSelector::newPlayerButton);
    d.Field("playerManagerButton", &PlayerSelector::playerManagerButton);
    d.Field("cancelPlayerSelectionButton", &PlayerSelector::cancelPlayerSelectionButton);
    d.Field("testPlayerButton", &PlayerSelector::testPlayerButton);
    d.Field("searchField", &PlayerSelector::searchField);
    d.Field("loggedUserPanel", &PlayerSelector::loggedUserPanel);
    d.Field("exitInfoText", &PlayerSelector::exitInfoText);
    d.Field("loadingIcon", &PlayerSelector::loadingIcon);
    d.Field("eulaScreen", &PlayerSelector::eulaScreen);
    d.Field("newPlayerParticles", &PlayerSelector::newPlayerParticles);
    d.Field("playerSelectedParticles", &PlayerSelector::playerSelectedParticles);
    d.Field("tutorialHintPrefab", &PlayerSelector::tutorialHintPrefab);
    d.Field("background", &PlayerSelector::background);
    d.Field("serverAnimation", &PlayerSelector::serverAnimation);
    d.Field("chosenSound", &PlayerSelector::chosenSound);
    d.Operation("CancelPlayerSelection", &PlayerSelector::CancelPlayerSelection);
    d.Operation("PlayerGroupChanged", &PlayerSelector::PlayerGroupChanged);
    d.Operation("OpenMenu", &PlayerSelector::OpenMenu);
    d.Operation("CreateCheatPlayer", &PlayerSelector::CreateCheatPlayer);
    d.Operation("CloseAgreement", &PlayerSelector::CloseAgreement);
    d.Operation("DeclineAgreement", &PlayerSelector::DeclineAgreement);
}

void PlayerSelector::StartPlayerSelector() {
    WhereNext::Go(WhereNext::Place::playerSelector);
}

void PlayerSelector::OnCreate() {
    PlayerHandler::ExitPlayer();
    // StartTestPlayer sets this again when it leaves for the levels.
    PlayerAvatar::restoreScalerEffect = false;
    Destroy(TimedAvatarScaler::Find());
    // Hidden until OfferAgreement has decided whether the terms are due.
    if (eulaScreen) eulaScreen->SetActive(false);
    WendraServerConnection::onSuspectedFirewallBlock = ShowSuspectedFirewallWarning;
    Game::Instance()->PauseEvent.AddUnique(this, &PlayerSelector::OnPaused);
}

void PlayerSelector::OnStart() {
    if (!Tolvani::TolvaniInstance()->testRobotActive()) Game::TimeScale = 1;
    // This exit comes before the physics step is changed, so physicsDeltaTimeWas stays empty and
    // OnDestroy has nothing to restore. The menu listeners are not added either.
    if (!GameSettings::onlineSettings.AllowLocalMode() && UserHandler::Instance().CurrentUser()->isLocal()) {
        Log::Warning("Local play is disabled, need to login..");
        return Game::Instance()->ActivateModule(SceneName::LoginScreen);
    }
    // Nothing here needs physics.
    physicsDeltaTimeWas = std::exchange(Time::fixedDeltaTime, 10);

    OfferAgreement();
    LoadPlayers();
    MenuManager& menus = *MenuManager::Instance();
    // One handler serves both events, since it asks the menu manager for the present state instead
    // of relying on which event came.
    menus.OnEnteringMenusListener.Add(this, &PlayerSelector::OnEnterOrLeaveMenus);
    menus.OnLeavingMenusListener.Add(this, &PlayerSelector::OnEnterOrLeaveMenus);
    menus.OnTakeFeedbackScreenshot.Add(this, &PlayerSelector::OnTakeFeedbackScreenshot);
    if (GameSettings::playerCreation.allowTestPlayer) ShowTestPlayerButton();
}

void PlayerSelector::OnDestroy() {
    WendraServerConnection::onSuspectedFirewallBlock = nullptr;
    // Empty when OnStart left for the login screen before touching the physics step.
    if (!physicsDeltaTimeWas) return;
    Time::fixedDeltaTime = *physicsDeltaTimeWas;
    // The longest frame step is set to 20 physics steps: 0.02 gives 0.4.
    Time::maximumDeltaTime = 20 * *physicsDeltaTimeWas;
}

void PlayerSelector::OnUpdate() {
    using AnimStatus = ServerAnimation::AnimStatus;
    const bool processing = sync->ServerProcessing();
    loadingIcon->SetActive(listRoutine.IsRunning() || processing);
    // Unsent data takes precedence: with data waiting and the server busy, the animation shows
    // Uploading. Downloading stands for a busy server with nothing left to send.
    if (sync->HasDataToSend())
        serverAnimation->SetStatus(AnimStatus::Uploading);
    else
        serverAnimation->SetStatus(processing ? AnimStatus::Downloading : AnimStatus::Local);
    // Called on every update, so data that could not go out earlier gets another chance without
    // any action by the player.
    sync->SendPendingPlayerData();
}

void PlayerSelector::OfferAgreement() {
    if (!eulaScreen) return;
    // The terms are due when the game runs without servers, they have not been accepted yet, and
    // there is a text to show.
    const bool isDue =
        !GameSettings::onlineSettings.useServers() && !EULAForm::IsEULAAccepted() && EULAForm::HasEULAText();
    // A screen that is not due has to go, not just stay hidden, because ShowCanvases keeps the
    // buttons off while eulaScreen is set.
    if (!isDue) return DestroyNow(eulaScreen);
    eulaScreen->SetActive(true);
    buttonsCanvas->SetActive(false);
}

void PlayerSelector::CloseAgreement() {
    // The reference is cleared in the same step, so ShowCanvases and StartTestPlayer treat the
    // terms as closed from here on.
    Destroy(std::exchange(eulaScreen, nullptr));
    buttonsCanvas->SetActive(true);
}

/// Without the terms there is no play here: the game says so before it closes, and asks again at the next start.
void PlayerSelector::DeclineAgreement() {
    MenuManager::Instance()->ShowMessageDialog(Language::Get("agreement_Title"), Language::Get("agreement_Declined"),
                                               [] { ApplicationExit::Exit(); });
}

void PlayerSelector::ShowTestPlayerButton() {
    // Elsewhere the button shows only with the cheats; this edition offers the test player to everyone.
    CallOperation(sceneObject, "Release", Ref<Object>(testPlayerButton.Get()));
    testPlayerButton->SetActive(true);
}

void PlayerSelector::StartTestPlayer() {
    // The test player must not be a way around terms that are still on the screen.
    if (eulaScreen && eulaScreen->ActiveSelf()) return;
    const auto start = [](bool confirmed) {
        if (!confirmed) return;
        PlayerAvatar::restoreScalerEffect = true;
        // The test player has to be set before the level selector opens, as that place is entered
        // with the current player.
        PlayerHandler::SetTestPlayer();
        WhereNext::Go(WhereNext::Place::levelSelector);
    };
    MenuManager::Instance()->ShowConfirmDialog(Language::Get("game_testPlayerButton"),
                                               Language::Get("game_confirmTestPlayerUse"), start);
}

void PlayerSelector::OpenMenu() {
    MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SELECTOR_EXIT_MENU);
}

void PlayerSelector::ShowCanvases(bool shown) {
    playersCanvas->SetActive(shown);
    searchFieldCanvas->SetActive(shown);
    // Coming back from a menu must not bring up the buttons while the terms are still open.
    buttonsCanvas->SetActive(shown && !eulaScreen);
    if (shown) strip->ForceRelayoutPlayers();
}

void PlayerSelector::OnEnterOrLeaveMenus() {
    const bool inMenus = MenuManager::Instance()->InMenus();
    ShowCanvases(!inMenus);
    const float brightness = inMenus ? 0.8f : 1;
    background->color = {brightness, brightness, brightness, 1};
}

// The canvases are shown for the shot even if a menu had hidden them. Afterwards the menu state
// decides again, so they vanish if a menu is still open.
void PlayerSelector::OnTakeFeedbackScreenshot(bool takingShot) {
    takingShot ? ShowCanvases(true) : OnEnterOrLeaveMenus();
}

void PlayerSelector::OnPaused(bool paused, PauseCause cause) {
    // Pauses with another cause, and play without a connection, never lead to a reload.
    if (cause != PauseCause::system || !SelectorSync::IsOnline()) return;
    if (paused) {
        // Kept in UTC, so a change of time zone during the suspension does not distort its length.
        // Back after 2 minutes, the screen stays as it is; after 3 minutes it is reloaded.
        pausedTimestamp = DateTime::UtcNow();
    } else if ((DateTime::UtcNow() - pausedTimestamp).TotalMinutes() > RELOAD_AFTER_MINUTES) {
        // Deferred, so the module is not replaced in the middle of handling the pause event. The
        // lambda captures nothing and so does not depend on this object.
        CallAfter(0, [] {
            Log::Info("Reloading player selector after pause..");
            ForcePlayersReload();
            StartPlayerSelector();
        });
    }
}

bool PlayerSelector::ExitModule() {
    // The first call sets the flag; later ones stop here, so a repeated request cannot start a
    // second exit or export.
    if (std::exchange(sync->isExitingGame, true)) return true;
    // An automatic export takes the slow path even when the server is idle, since DelayedExit is
    // where the export runs.
    if (GameSettings::researchSettings.automaticProfileExport || sync->ServerProcessing()) {
        Log::Info("Delayed exit due to server still processing");
        StartRoutine(DelayedExit());
    } else {
        DisableGUIButtons();
        Tolvani::ExitGame();
    }
    return true;
}

// Closes down in a fixed order: input and list first, so nobody can pick a player meanwhile, then
// the export, then the remaining synchronisation, and the exit last.
Routine PlayerSelector::DelayedExit() {
    MenuManager::Instance()->BackToPreviousMenu();
    DisableGUIButtons();
    GInput::inputEnabled = false;
    SetEnabled(false);
    strip->Hide();
    searchField->SetActive(false);
    if (exitInfoText) exitInfoText->SetActive(true);

    if (GameSettings::researchSettings.automaticProfileExport) {
        ProgressDialogUI::ShowProgressDialog(Language::Get("playerManager_exportingProfiles"));
        // The frames give the progress dialog time to appear before the export starts.
        co_await NextFrame();
        co_await NextFrame();
        ProfileExporter::ExportProfiles(true);
        co_await NextFrame();
        ProgressDialogUI::CloseProgressDialog();
    }
    // Asked again after the export, because the server state may have changed since ExitModule
    // looked.
    if (sync->ServerProcessing()) {
        ProgressDialogUI::ShowProgressDialog(Language::Get("synchronizing_data", "Servers"));
        co_await NextFrame();
        co_await NextFrame();
    }
    while (sync->ServerProcessing()) {
        // The component was disabled above, so the loop sends the pending data itself instead of
        // leaving that to OnUpdate.
        sync->SendPendingPlayerData();
        co_await NextFrame();
    }
    // Reached with no synchronisation dialog open when the server was idle, so closing has to
    // tolerate that.
    ProgressDialogUI::CloseProgressDialog();
    Tolvani::ExitGame();
}

}
