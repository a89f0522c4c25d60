/*
 * Supplies the defaults that scene modules inherit for closing the game and switching robots. Both
 * look their targets up in the loaded scenes at the moment of the call, so nothing has to register
 * beforehand.
 */
#include "shell/GameModule.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "shell/RobotBase.h"
#include "shell/Tolvani.h"

namespace WendraGame {

void GameModule::Describe(Description<GameModule>& d) {
    d.Field("exitButton", &GameModule::exitButton);
    d.Field("forwardButton", &GameModule::forwardButton);
    d.Field("mustHaveCurrentPlayer", &GameModule::mustHaveCurrentPlayer);
    d.Operation("ExitModule", &GameModule::ExitModule);
}

void GameModule::DisableGUIButtons() {
    // Switching the GUI camera's object off is enough when there is one; the tagged buttons are
    // the fallback for scenes without it.
    if (const Ref<Camera> camera = Game::GetGUICamera()) {
        camera->sceneObject->SetActive(false);
        return;
    }
    for (const Ref<SceneObject>& button : SceneObject::FindAllWithTag("WendraButton"))
        button->SetActive(false);
}

void GameModule::QuitApplication() {
    DisableGUIButtons();
    Tolvani::ExitGame();
}

void GameModule::SetTestRobotActive(bool testRobotActive) {
    Log::Info("Test Robot <color={}>{}</color>", testRobotActive ? "green" : "red", testRobotActive ? "True" : "False");
    // Includes inactive robots, so they already have the right state when they appear.
    for (const Ref<RobotBase>& robot : FindComponents<RobotBase>(Inactive::Include))
        robot->SetEnabled(testRobotActive);
}

}
