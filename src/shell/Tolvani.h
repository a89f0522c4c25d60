#pragma once

#include "core/run/Game.h"

#include <memory>

namespace WendraGame {

class FullScreenLoadAnim;
class GameLevel;

/// What every folder reads of the main game object: the scene switch, leaving the player or the game, the test
/// robot and the cheats. The composition root above every screen builds the one concrete game.
class Tolvani : public Game {
public:
    /// Whether this build carries the background scenes.
    static constexpr bool Velunar = true;
    /// The device's model.
    static inline std::string deviceName;
    static inline Event<bool> cheatsToggledListener;

    /// Empty before start-up and after exit.
    static Ref<Tolvani> TolvaniInstance() { return instance.As<Tolvani>(); }

    static void ExitGame();
    /// Exits as soon as `keepWaiting` turns false.
    static void ExitGameDelayed(std::function<bool()> keepWaiting, bool pauseDuringWait);
    static void ExitGameDelayed(float delay, bool pauseDuringWait);

    static bool InternetReachable();
    static bool CheatsEnabled() { return cheatsEnabled; }
    static void SetCheatsEnabled(bool enabled);

    bool IsSceneChanging() const { return IsLoadingNextModule(); }
    /// The overlay that covers a scene switch; trial games keep it up while their background loads.
    Ref<FullScreenLoadAnim> GetLoadingAnimation();

    /// Leaves the current player and returns to the player selector.
    virtual void ExitPlayer() = 0;
    /// Whether the latest pause was so long that somebody else may be holding the device now.
    virtual bool ShouldExitAfterCurrentPause() const = 0;
    /// Safe on any thread. The dialog follows on the next frame that is not loading a scene.
    virtual void DiskSpaceWarning() = 0;

    bool testRobotActive() const { return robotActive; }
    virtual void SetTestRobotActive(bool active) = 0;
    /// Returns the new state.
    bool ToggleTestRobot();
    /// The robot plays this level again and again; null ends the loop.
    virtual void SetRobotLevelLoop(std::shared_ptr<GameLevel> level) = 0;

    /// While the robots play a batch of levels unattended; the batch runner sets it.
    static inline bool robotBatchRunning = false;
    /// The game's speed while the robot plays.
    float robotTimeScale = 4;

protected:
    /// What ending the run does besides ending it: the concrete game hands it in as it is made.
    static inline void (*quitWork)() = nullptr;

    virtual Routine DelayedExitRoutine(std::function<bool()> keepWaiting, bool pauseDuringWait) = 0;

    bool robotActive = false;

private:
    static inline bool cheatsEnabled = false;

    Ref<FullScreenLoadAnim> loadingDialogAnim;
};

}
