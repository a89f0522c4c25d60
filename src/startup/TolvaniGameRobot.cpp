/*
 * Switches the test robot on and off and lets it repeat one level. SetRobotLevelLoop stores the
 * level and turns the robot on; ResumeRobot turns it on again and starts a copy of that level if
 * none is current. Switching off forgets the level and puts back the settings saved before.
 */
#include "content/GameLevel.h"
#include "content/choosers/GenericModuleChooser.h"
#include "core/run/ErrorLog.h"
#include "core/sound/SoundEngine.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/routine/Time.h"
#include "ingame/GameHandler.h"
#include "shell/GameModule.h"
#include "startup/TolvaniGame.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

void TolvaniGame::SetTestRobotActive(bool active) {
    if (active != robotActive)
        Log::Info("Set test robot active <color={}>{}</color>", active ? "green" : "red", active ? "True" : "False");
    if (Paused() && MenuManager::Instance()->InMenus())
        MenuManager::Instance()->CloseAllMenus();
    else if (Paused())
        SetPaused(false, PauseCause::game);

    // Saved only while the robot is off. ResumeRobot calls this with the robot already on, and
    // saving then would record the robot's own values as the ones to restore.
    if (!robotActive) beforeRobot = {Engine::runInBackground, Screen::KeepAwake(), ErrorLog::notifyDevelopersOfErrors};
    robotActive = active;
    // A setting that was on before the robot stays on after it; one that was off goes back to off.
    Engine::runInBackground = active || beforeRobot.runInBackground;
    Screen::SetKeepAwake(active || beforeRobot.keepAwake);
    ErrorLog::notifyDevelopersOfErrors = active || beforeRobot.notifyDevelopersOfErrors;
    if (!active) robotLoopLevel = nullptr;

    Time::timeScale = TimeScale = active ? robotTimeScale : 1;
    // With a robot scale of 4, the pitch becomes 4 while the robot runs and 1 when it stops.
    if (robotTimeScale > 1) SoundEngine::Instance()->defaultAudioMixerGroup.mixer->SetFloat("masterPitch", TimeScale);
    if (const Ref<GameModule> module = GameModule::FindModule()) module->SetTestRobotActive(active);
}

void TolvaniGame::SetRobotLevelLoop(std::shared_ptr<GameLevel> level) {
    robotLoopLevel = std::move(level);
    // A null level ends the loop but leaves the robot running.
    if (robotLoopLevel) SetTestRobotActive(true);
}

void TolvaniGame::ResumeRobot() {
    SetTestRobotActive(true);
    if (!robotLoopLevel || GameHandler::Instance().CurrentLevel) return;
    Log::Info("Robot is looping level {}", robotLoopLevel->FullName());
    // The chooser and the game work on a copy, so the stored level stays as it was for the next
    // round.
    const std::shared_ptr<GameLevel> level = robotLoopLevel->DeepCopy();
    DefaultGenericModuleChooser().ChooseGenericModule(*level);
    GameHandler::Instance().StartLevel(level);
}

}
