#pragma once

#include "core/run/SceneName.h"
#include "engine/base/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class Camera;
class ErrorLog;

WENDRA_ENUM(GameState, int32_t, NONE, INITIALIZED, RUNNING, LOADING_MODULE, EXITED);

/// Who paused play: the game itself, a menu that the player opened, the platform, or the idle watcher.
WENDRA_ENUM(PauseCause, int32_t, game, manual, system, automatic);

/// Where the run stands, whether play is paused, and which scene is current. Tolvani is the one concrete game.
class Game : public Component {
public:
    static inline std::atomic<GameState> gameState = GameState::NONE;
    static inline bool IsDebugBuild = false;
    static inline bool IsMobile = false;
    /// The time scale in force whenever play is neither paused nor loading a scene.
    static inline float TimeScale = 1;

    /// Empty before start-up and after exit.
    static Ref<Game> Instance() { return instance; }

    /// Also true before start-up and after exit.
    static bool Paused();
    /// Anyone may end a pause, whatever its cause; an owner of one cause checks `pauseCause` first.
    static void SetPaused(bool value, PauseCause cause);
    static bool Exited() { return gameState == GameState::EXITED; }
    /// Ends the run, once: raises QuitEvent and forgets the instance.
    static void SetExited();
    static bool IsLoadingNextModule() { return gameState == GameState::LOADING_MODULE; }
    static int processorCount();

    /// The object that survives scene changes and carries the run's single components; empty after exit.
    static Ref<SceneObject> PersistentObject();
    static bool PersistentObjectExists() { return static_cast<bool>(persistentObject); }
    static Ref<Camera> GetGUICamera();

    // Subscribe to these with AddUnique.
    /// With the scene's name, once a switch has loaded it.
    Event<std::string> SceneStartedEvent;
    /// When a switch begins, while the old scene still exists.
    Event<> SceneEndedEvent;
    Event<> QuitEvent;
    Event<bool, PauseCause> PauseEvent;

    Ref<ErrorLog> errorLogger;
    /// Of the latest pause, also after it has ended.
    PauseCause pauseCause = PauseCause::game;

    /// During a switch, the scene that is coming.
    SceneName CurrentSceneName();
    bool CurrentModuleIs(SceneName moduleType);
    std::string GetErrorLog(int limit) const;

    /// Switches to the scene. Without `force`, a scene that was loaded a moment ago is not loaded again.
    virtual void ActivateModule(SceneName moduleType, bool force = false) = 0;

protected:
    void OnSuspend(bool suspended) override;

    static inline Ref<Game> instance;
    SceneName currentSceneName = SceneName::none;

private:
    static inline Ref<SceneObject> persistentObject;
    bool paused = false;
};

}
