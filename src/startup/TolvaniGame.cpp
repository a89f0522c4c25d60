/*
 * Takes the main game object through its life: set-up, the work of each frame, suspension and
 * quitting. Events such as a full disk or a screen that is too large only set a flag, and OnUpdate
 * acts on it at a suitable moment. Suspending and quitting share
 * SendPlayerDataToServerInMainThread, and each first limits how long servers may hold it up.
 */
#include "startup/TolvaniGame.h"
#include "sync/PlayerSync.h"

#include "accounts/UserHandler.h"
#include "accounts/UserSettings.h"
#include "core/files/DataStorage.h"
#include "core/files/FileOperations.h"
#include "core/run/ErrorLog.h"
#include "core/run/VersionInfo.h"
#include "core/text/Language.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Quality.h"
#include "engine/routine/Time.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tween.h"
#include "ingame/GameHandler.h"
#include "ingame/level/BaseTrialGame.h"
#include "net/CheckConnection.h"
#include "net/ConnectionShutDown.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "shell/GameModule.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/QualityMonitor.h"
#include "shell/watchers/Watchers.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

namespace {

/// How long a game that is closing or being put away waits for its servers: of the three seconds in which a closing
/// game ends.
constexpr float SERVER_PATIENCE_SECONDS = 1.5f;

/// While it lives, the game and log connections run their calls on the thread that queues them.
struct InlineUploads {
    InlineUploads() { Set(true); }
    // This sets false and doesn't restore an earlier value, so two of these must not overlap: the
    // first to end would switch off the other.
    ~InlineUploads() { Set(false); }

    static void Set(bool on) {
        if (GameServer::hasInstance()) GameServer::Instance().ForceSingleThreaded = on;
        if (LogServer::hasInstance()) LogServer::Instance().ForceSingleThreaded = on;
    }
};

/// While it lives, a server that trickles or holds its answer holds the main thread no longer than the patience: then
/// every exchange fails at once, and what was not sent stays on the device.
struct ServerPatience {
    ServerPatience() { WendraServerConnection::GiveUpOnServersForNowAfter(SERVER_PATIENCE_SECONDS); }
    ~ServerPatience() { WendraServerConnection::WaitForServersAgain(); }
};

}

// Does nothing if the game exists or has exited. The quit work is registered before the component
// is added, so it is already in place while the game sets itself up.
void TolvaniGame::CreateInstance() {
    if (instance || Exited()) return;
    quitWork = &TolvaniGame::HandleQuit;
    PersistentObject()->AddComponent<TolvaniGame>();
    gameState = GameState::INITIALIZED;
}

void TolvaniGame::OnCreate() {
    instance = this; // what is attached below subscribes to the game's events
    deviceName = Platform::Facts().deviceModel;
    errorLogger = sceneObject->AddComponent<ErrorLog>();
    GameHandler::CreateInstance();
    // The listener is in place before the disk check starts, and instance was set above, so a
    // failure from either source finds the game.
    FileOperations::AddDiskFullListener(Bind(this, &TolvaniGame::DiskSpaceWarning));
    DiskSpaceChecker::PerformDiskSpaceCheck();
    CheckConnection::Init();
    sceneObject->AddComponent<QualityMonitor>()->AutomaticallyReduceQualityLevel = false;
    ApplyScreenRules();
    if (IsDebugBuild && DataStorage::Exists())
        Log::Info("Common data path is {}", DataStorage::Instance().GetCommonDir().string());
    // The developer tools stand above this layer, so they are found by the name they register.
    if (const ClassInfo* debugCommands = ClassInfo::Find("DebugCommands"))
        sceneObject->AddComponent(debugCommands->create());
}

void TolvaniGame::ApplyScreenRules() {
    const int refreshRate = Screen::CurrentResolution().refreshRate;
    // Rates below 31, and 59, become 60; others are kept. So 30 gives 60 and 120 stays 120.
    Engine::targetFrameRate = refreshRate < 31 || refreshRate == 59 ? 60 : refreshRate;
    Input::multiTouchEnabled = false;
    Screen::SetAllowedOrientations(Screen::Orientations::Landscape);
    if (!IsMobile) return;

    Log::Info("Screen res: {} x {}", Screen::Width(), Screen::Height());
    // Only noted here; the first OnUpdate does the lowering. Both sides must exceed their limit:
    // at quality level 1, 2560 x 1440 is lowered, while 2340 x 1080 is not, since 1080 isn't above
    // 1080.
    lowerScreenResolution = Quality::Level() <= 1 && std::max(Screen::Width(), Screen::Height()) > 1920 &&
                            std::min(Screen::Width(), Screen::Height()) > 1080;
}

void TolvaniGame::OnEnable() {
    if (std::exchange(alreadyInitialized, true))
        Log::Error("The scripts were re-enabled; errors that follow may come from that.");
}

void TolvaniGame::OnStart() {
    const VersionInfo& version = VersionInfo::Instance();
    const PlatformFacts& facts = Platform::Facts();
    Log::Info("Build date: {}\nPlatform: {}\nDevice type: {}\nOS: {}\nDevice model: {}\nVersion code: {}",
              version.BuildDateString(), version.platform, facts.deviceType, facts.operatingSystem, facts.deviceModel,
              version.versionCode);
}

void TolvaniGame::OnUpdate() {
    CountDownSession();
    // The exchange clears the flag as it reads it, so the reduction happens once and isn't applied
    // again to the smaller size.
    if (std::exchange(lowerScreenResolution, false)) ReduceResolution();
    if (std::exchange(ReportLoadTimeOnNextUpdate, false))
        ErrorLog::LogWithoutConsole(
            fmt::format("Loading scene {} took {:.3f}", Scenes::Active()->name, Time::realTime - sceneLoadStartTime));
    // The flag stays set while a scene is changing, so the warning is delayed and not lost.
    if (shouldWarnAboutDiskSpace && !Exited() && !IsSceneChanging()) ShowDiskSpaceWarning();
    GInput::UpdateEscapeHandlers();
}

void TolvaniGame::CountDownSession() {
    if (!PlayerHandler::IsPlayerSelected() || GameSettings::generalSettings.maxSessionTime <= 0) return;
    // A reference, so the time is taken from the player's own record. Unscaled time keeps the
    // robot's time scale out of it. The value may fall below zero once and then stays: 0.01 left
    // and a frame of 0.02 give -0.01.
    float& remaining = PlayerHandler::CurrentPlayerSessionTimes()->SessionTimeRemaining;
    if (remaining >= 0) remaining -= Time::unscaledDeltaTime;
}

void TolvaniGame::ReduceResolution() {
    // Three quarters of each side: 2560 x 1440 becomes 1920 x 1080.
    const int width = Math::RoundToInt(Screen::Width() * 0.75f);
    const int height = Math::RoundToInt(Screen::Height() * 0.75f);
    Log::Info(" - Using reduced screen resolution, lowering to {} x {}..", width, height);
    Screen::SetResolution(width, height, true);
}

void TolvaniGame::DiskSpaceWarning() {
    Log::Warning("Running low on disk space!");
    // Only sets an atomic flag, so that a report from another thread needs no access to menus or
    // scenes; OnUpdate shows the dialog.
    shouldWarnAboutDiskSpace = true;
}

void TolvaniGame::ShowDiskSpaceWarning() {
    shouldWarnAboutDiskSpace = false;
    if (Platform::Facts().isBatchMode) {
        // Nobody is there to close the dialog, and the exit that a run may have begun would be stopped with the rest.
        Log::Error("The disk is full or nearly full; the unattended run ends.");
        ApplicationExit::exitCode = 1;
        ExitGame();
        return;
    }
    Log::Info("Showing disk space warning");
    // There is no way back into the level from here: its routines and tweens are stopped, not
    // suspended, and the dialog's callback exits the game.
    SetPaused(true, PauseCause::game);
    StopAllRoutines();
    if (const Ref<GameModule> module = GameModule::FindModule()) module->StopAllRoutines();
    StopAllTweens();
    const auto exit = [] {
        Log::Info("Exiting due to low disk space.");
        ExitGame();
    };
    MenuManager::Instance()->ShowErrorDialog(Language::Get("diskSpaceCheck_WarningTitle"),
                                             Language::Get("diskSpaceCheck_WarningMessage"), exit);
}

void TolvaniGame::OnSuspend(bool suspended) {
    Game::OnSuspend(suspended);
    // A load time taken across a suspension could include the time away, so that report is
    // dropped.
    ReportLoadTimeOnNextUpdate = false;
    PlayerHandler::ReportAnalyticsGameTime();
    if (suspended) {
        // Lives to the end of this branch, so it covers the whole upload, and servers are waited
        // for again once the application returns.
        const ServerPatience patience;
        SendPlayerDataToServerInMainThread();
    } else if (ShouldExitAfterCurrentPause()) {
        Log::Info("Game was paused for {:.1f} minutes and we're logging the player out.",
                  ModuleTime::instance()->latestPauseTime().TotalMinutes());
        ExitPlayer();
    }
}

bool TolvaniGame::ShouldExitAfterCurrentPause() const {
    const float limit = GameSettings::generalSettings.gamePauseTimeoutMins;
    // A limit of zero or less turns the timeout off. The comparison is strict: with a limit of 5,
    // a pause of exactly 5 minutes keeps the player, and 5.1 doesn't.
    return limit > 0 && PlayerHandler::IsPlayerSelected() && ModuleTime::instance() &&
           ModuleTime::instance()->latestPauseTime().TotalMinutes() > limit;
}

void TolvaniGame::ExitPlayer() {
    // The module is asked first and can put the exit off. Otherwise a running trial game is
    // aborted before the selector opens, and during a scene change nothing happens.
    if (const Ref<GameModule> module = GameModule::FindModule(); module && module->PostponePlayerExit()) return;
    if (IsSceneChanging()) return;
    if (const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>()) game->AbortLevel(false);
    PlayerSelector::StartPlayerSelector();
}

void TolvaniGame::SendPlayerDataToServerInMainThread() {
    // The tests run before anything is switched to inline calls: no server in use, a server known
    // to be unreachable, a local user or a missing token each end the attempt without an upload.
    if (!GameSettings::onlineSettings.useServers() || !GameServer::hasInstance()) return;
    if (GameServer::Instance().ServerUnReachable())
        return Log::Info("Didn't send data on pause because we're probably offline.");
    const Shared<User> user = UserHandler::Instance().CurrentUser();
    if (user->isLocal() || user->AuthToken.empty()) return;

    // Must stand before the sends, since it makes them run on this thread. That is why the data
    // has been dealt with when the method returns, before the application is put away or ends.
    const InlineUploads uploads;
    // Important sends that are already under way finish before the player's data and then the
    // settings follow.
    WendraServerConnection::WaitForImportantSendsToComplete();
    PlayerSync::SendPlayerDataToServer(PlayerHandler::CurrentPlayer());
    UserSettings::Of(*user).SendToServer(false);
}

void TolvaniGame::OnQuit() {
    // Set first, so that whatever asks Exited() during the last uploads already sees the end of
    // the run.
    SetExited();
    HandleQuit();
}

void TolvaniGame::HandleQuit() {
    Log::Info("Game quitting");
    // A server that trickles or holds its answer must not keep the window open: the upload waits on the device.
    WendraServerConnection::GiveUpOnServersAfter(SERVER_PATIENCE_SECONDS);
    PlayerHandler::ReportAnalyticsGameTime();
    SendPlayerDataToServerInMainThread();
    // Comes last, because the uploads above still need the connections.
    if (const Ref<ConnectionShutDown> connections = FindComponent<ConnectionShutDown>()) DestroyNow(connections);
}

Routine TolvaniGame::DelayedExitRoutine(std::function<bool()> keepWaiting, bool pauseDuringWait) {
    // Without a condition the game exits at once. With one, it waits as long as the condition
    // returns true. Input and controls are not turned on again, as the wait leads straight to the
    // exit.
    if (keepWaiting) {
        if (pauseDuringWait) {
            SetPaused(true, PauseCause::game);
            GInput::inputEnabled = false;
            for (const Ref<Selectable>& control : FindComponents<Selectable>())
                control->interactable = false;
        }
        co_await While(keepWaiting);
    }
    ExitGame();
}

}
