/*
 * Counts idle seconds in each frame and pauses the game once they exceed the configured limit.
 * Every scene start sets the count back and looks up the module that decides whether such a pause
 * is allowed. Input, or an active test robot, resets the count and ends the pause.
 */
#include "player/AutoPauseHandler.h"

#include "engine/input/Input.h"
#include "engine/routine/Time.h"
#include "player/PlayerHandler.h"
#include "shell/GameModule.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

void AutoPauseHandler::CreateInstance() {
    Game::PersistentObject()->AddComponent<AutoPauseHandler>();
}

void AutoPauseHandler::OnStart() {
    if (Game::Instance()) Game::Instance()->SceneStartedEvent.AddUnique(this, &AutoPauseHandler::WatchNewScene);
    // Takes up the current scene directly, without waiting for the next start event.
    WatchNewScene();
}

void AutoPauseHandler::WatchNewScene() {
    module = GameModule::FindModule();
    elapsedIdleTime = 0;
}

void AutoPauseHandler::OnUpdate() {
    const Ref<Tolvani> game = Tolvani::TolvaniInstance();
    if (!game || !PlayerHandler::CurrentPlayer()) return;

    if (Input::AnyKey() || game->testRobotActive()) {
        elapsedIdleTime = 0;
        // Lifts only a pause with the automatic cause; one that was made for another reason
        // outlasts the key press.
        if (Game::Paused() && game->pauseCause == PauseCause::automatic) Game::SetPaused(false, PauseCause::automatic);
        Destroy(pauseCanvas);
        return;
    }
    // While paused, or where the module forbids it, the idle time stands still but is not reset.
    if (Game::Paused() || !module || !module->CanAutoPause()) return;

    // The first frame after a suspension spans all of it, and none of that was idle play.
    elapsedIdleTime += std::min(Time::unscaledDeltaTime, 1.0f);
    if (elapsedIdleTime > GameSettings::generalSettings.autoPauseSeconds) {
        Game::SetPaused(true, PauseCause::automatic);
        if (!pauseCanvas) pauseCanvas = Instantiate("GUI/PauseCanvas");
    }
}

}
