#pragma once

#include "core/run/Game.h"

#include <memory>

namespace WendraGame {

class FullScreenLoadAnim;
class GameLevel;

/// The main game object. It switches scenes, does the run's per-frame work, sends the player's data when the
/// application is put away or quits, and turns the test robot and the cheats on and off.
class Tolvani final : public Game {
public:
    /// Whether this build carries the background scenes.
    static constexpr bool Velunar = true;
    /// The device's model.
    static inline std::string deviceName;
    static inline Event<bool> cheatsToggledListener;

    /// Empty before start-up and after exit.
    static Ref<Tolvani> TolvaniInstance() { return instance.As<Tolvani>(); }
    static void CreateInstance();

    static void ExitGame();
    /// Exits as soon as `keepWaiting` turns false.
    static void ExitGameDelayed(std::function<bool()> keepWaiting, bool pauseDuringWait);
    static void ExitGameDelayed(float delay, bool pauseDuringWait);
    static void HandleQuit();
    /// Returns when the uploads have been made.
    static void SendPlayerDataToServerInMainThread();

    static bool InternetReachable();
    static bool CheatsEnabled() { return cheatsEnabled; }
    static void SetCheatsEnabled(bool enabled);

    void ActivateModule(SceneName moduleType, bool force = false) override;
    bool IsSceneChanging() const { return IsLoadingNextModule(); }
    /// The overlay that covers a scene switch; trial games keep it up while their background loads.
    Ref<FullScreenLoadAnim> GetLoadingAnimation();

    /// Leaves the current player and returns to the player selector.
    void ExitPlayer();
    /// Whether the latest pause was so long that somebody else may be holding the device now.
    bool ShouldExitAfterCurrentPause() const;
    /// Safe on any thread. The dialog follows on the next frame that is not loading a scene.
    void DiskSpaceWarning();

    bool testRobotActive() const { return robotActive; }
    void SetTestRobotActive(bool active);
    /// Returns the new state.
    bool ToggleTestRobot();
    /// The robot plays this level again and again; null ends the loop.
    void SetRobotLevelLoop(std::shared_ptr<GameLevel> level);

    /// The game's speed while the robot plays.
    float robotTimeScale = 4;

private:
    /// What the robot changes and has to put back.
    struct SettingsBeforeRobot {
        bool runInBackground = false;
        bool keepAwake = false;
        bool notifyDevelopersOfErrors = false;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnSuspend(bool suspended) override;
    void OnQuit() override;

    void ApplyScreenRules();
    void CountDownSession();
    void ReduceResolution();
    void ShowDiskSpaceWarning();
    Routine DelayedExitRoutine(std::function<bool()> keepWaiting, bool pauseDuringWait);

    Routine SwitchRoutine(SceneName scene, SceneName previousScene);
    void BeginSwitch();
    void ReportMissingScene(const std::string& name);
    void EndSwitch(const std::string& name);
    void ResumeRobot();

    static inline bool cheatsEnabled = false;

    Ref<FullScreenLoadAnim> loadingDialogAnim;
    double sceneLoadStartTime = 0;
    bool ReportLoadTimeOnNextUpdate = false;
    std::atomic<bool> shouldWarnAboutDiskSpace = false;
    bool lowerScreenResolution = false;
    bool alreadyInitialized = false;
    bool robotActive = false;
    SettingsBeforeRobot beforeRobot;
    std::shared_ptr<GameLevel> robotLoopLevel;
};

}
