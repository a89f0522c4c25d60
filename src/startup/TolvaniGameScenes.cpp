/*
 * Moves the game from one scene to another. ActivateModule turns away quick repeats, records the
 * target in currentSceneName and starts a routine that tidies up, saves the player and loads the
 * scene. The load's result then decides whether the backups of the GUI stacks and escape handlers
 * are dropped or restored. BeginSwitch and EndSwitch enclose the load: the first stops input and
 * nearly stops time, and the second sets them going again.
 */
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "player/records/PlayerDataSaver.h"
#include "shell/FullScreenLoadAnim.h"
#include "startup/TolvaniGame.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"
#include "ui/menus/MenuManager.h"

#include <algorithm>

namespace WendraGame {
namespace {

/// A second request for the same scene within this time is taken for a double click.
constexpr double REPEAT_GUARD_SECONDS = 5;
/// All but stopped, yet not 0, which much of the game takes for a pause.
constexpr float LOADING_TIME_SCALE = 0.001f;

}

void TolvaniGame::ActivateModule(SceneName moduleType, bool force) {
    // The splash has no SceneName, and asking for it there is not an error.
    const SceneName previous = currentSceneName != SceneName::none
                                   ? currentSceneName
                                   : ParseEnum<SceneName>(Scenes::Active()->name).value_or(SceneName::none);
    // Asking for the scene that is showing is dropped 3 seconds after its load but reloads it
    // after 6; force skips the check.
    if (!force && moduleType == previous && Time::timeSinceSceneLoad < REPEAT_GUARD_SECONDS) {
        Log::Warning("Trying to activate the same scene twice in a short time");
        return;
    }
    if (IsSceneChanging()) {
        Log::Info("Current scene is: {}, changing to: {}", previous, moduleType);
        Log::Error("Changing scene while changing scene!");
    }
    // Set before the load has succeeded, so SwitchRoutine has to put the previous name back when
    // it fails.
    currentSceneName = moduleType;
    Log::Info("Starting module {}", moduleType);
    StartRoutine(SwitchRoutine(moduleType, previous));
}

Routine TolvaniGame::SwitchRoutine(SceneName scene, SceneName previousScene) {
    const std::string name = EnumName(scene);
    BeginSwitch();
    co_await NextFrame();

    GUIHandler::ResetStacks(true);
    GInput::ClearEscapeHandlers(true);
    // Saved before the load, so the records are on disk whether or not the new scene comes up.
    if (PlayerDataSaver::Exists()) PlayerDataSaver::Instance().SaveToDisk();
    const SceneLoad load = Scenes::Load(name);
    co_await load;

    if (load.Result()) {
        GUIHandler::ClearPreviousStacksBackup();
        GInput::ClearPreviousEscapeHandlersBackup();
    } else {
        // The old scene is still the current one, and the repeat guard and the next switch must
        // compare against it.
        currentSceneName = previousScene;
        ReportMissingScene(name);
    }
    EndSwitch(name);
}

void TolvaniGame::BeginSwitch() {
    sceneLoadStartTime = Time::realTime;
    MenuManager::Instance()->CloseAllMenus();
    GInput::inputEnabled = false;
    GUIHandler::SetGUIButtonsDisabled(true);
    SceneEndedEvent.Raise();
    GetLoadingAnimation()->InitializeShowTimer(0);
    Time::timeScale = LOADING_TIME_SCALE;
    gameState = GameState::LOADING_MODULE;
}

void TolvaniGame::ReportMissingScene(const std::string& name) {
    GUIHandler::RestorePreviousStacks();
    GInput::RestorePreviousEscapeHandlers();
    GUIHandler::SetGUIButtonsDisabled(false);
    const std::vector<std::string> scenes = Scenes::AllNames();
    const auto known = std::ranges::find(scenes, name);
    // An index of -1 means that the name is not among the scenes at all; 0 or more means a listed
    // scene that failed to load.
    Log::Error("Cannot start module {}, scene index: {}", name, known == scenes.end() ? -1 : known - scenes.begin());
    MenuManager::Instance()->ShowErrorDialog("Cannot start module",
                                             "Unable to start module <b>" + name +
                                                 "</b>! Seems it isn't included in this version of the game..");
}

void TolvaniGame::EndSwitch(const std::string& name) {
    GetLoadingAnimation()->ShutDown();
    // Restored before the event, so that its listeners already run at the game's normal speed.
    Time::timeScale = TimeScale;
    SceneStartedEvent.Raise(name);
    if (Exited()) return;
    GInput::inputEnabled = true;
    gameState = GameState::RUNNING;
    if (robotActive) ResumeRobot();
    ReportLoadTimeOnNextUpdate = true;
    SetPaused(false, PauseCause::game);
}

}
