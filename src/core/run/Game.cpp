/*
 * Holds the run-wide state: pause, exit, the persistent object and the current scene. A pause
 * change goes through SetPaused to the listeners of PauseEvent and then to the time scale, and
 * OnSuspend feeds the platform's suspensions into the same path. SetExited is final: it drops the
 * instance and the persistent object, and PersistentObject creates no new one afterwards.
 */
#include "core/run/Game.h"

#include "core/run/ErrorLog.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"

namespace WendraGame {

bool Game::Paused() {
    return Exited() || !instance || instance->paused;
}

void Game::SetPaused(bool value, PauseCause cause) {
    if (Exited() || !instance) return;
    Game& game = *instance;
    ErrorLog::LogWithoutConsole(
        fmt::format("Pause {}, cause: {}, was {}", value ? "True" : "False", cause, game.paused ? "True" : "False"));
    if (std::exchange(game.paused, value) == value) return;
    // Set only when a pause begins, so listeners to its end still learn why play had stopped. A
    // second pause returns above and leaves the first cause in place.
    if (value) game.pauseCause = cause;
    game.PauseEvent.Raise(value, game.pauseCause);
    // Reads the field and not `value`, since a listener may have changed the pause again during
    // the event.
    Time::timeScale = game.paused ? 0 : TimeScale;
}

void Game::SetExited() {
    if (Exited()) return;
    // Raised before the state changes, so that listeners can still reach the instance and the
    // persistent object.
    if (instance) instance->QuitEvent.Raise();
    gameState = GameState::EXITED;
    persistentObject = nullptr;
    instance = nullptr;
}

int Game::processorCount() {
    return Platform::Facts().processorCount;
}

Ref<SceneObject> Game::PersistentObject() {
    if (Exited() || persistentObject) return persistentObject;
    constexpr const char* NAME = "RuntimePersistent";
    persistentObject = SceneObject::Find(NAME);
    if (!persistentObject) persistentObject = SceneObject::Create(NAME);
    Scenes::KeepAcrossScenes(persistentObject);
    return persistentObject;
}

Ref<Camera> Game::GetGUICamera() {
    const Ref<SceneObject> object = SceneObject::FindWithTag("GUICamera");
    return object ? object->GetComponent<Camera>() : nullptr;
}

SceneName Game::CurrentSceneName() {
    if (currentSceneName != SceneName::none) return currentSceneName;
    const std::vector<Ref<Scene>> scenes = Scenes::Loaded();
    for (const Ref<Scene>& scene : scenes)
        if (const auto name = ParseEnum<SceneName>(scene->name)) return currentSceneName = *name;

    // A failed search is not cached: the next call searches, and logs, again.
    if (scenes.size() == 1)
        Log::Error("{} does not have a SceneName value", scenes.front()->name);
    else
        Log::Error("None of the active scenes have a SceneName value - active scene is {}", Scenes::Active()->name);
    return SceneName::none;
}

bool Game::CurrentModuleIs(SceneName moduleType) {
    return moduleType == CurrentSceneName() || Text::EqualsIgnoreCase(Scenes::Active()->name, EnumName(moduleType));
}

std::string Game::GetErrorLog(int limit) const {
    return errorLogger->GetErrorLog(limit);
}

void Game::OnSuspend(bool suspended) {
    // Resuming ends only a pause that the suspension caused. If the player paused by menu first,
    // suspending changes nothing, the cause stays `manual`, and play is still paused on return.
    if (suspended != paused && (suspended || pauseCause == PauseCause::system))
        SetPaused(suspended, PauseCause::system);
}

}
