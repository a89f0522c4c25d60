#pragma once

#include "shell/Tolvani.h"

namespace WendraGame {

/// The main game object. It switches scenes, does the run's per-frame work, sends the player's data when the
/// application is put away or quits, and turns the test robot and the cheats on and off.
class TolvaniGame final : public Tolvani {
public:
    static void CreateInstance();
    /// What ending the run does besides ending it: the last uploads, and closing the connections.
    static void HandleQuit();

    void ActivateModule(SceneName moduleType, bool force = false) override;
    void ExitPlayer() override;
    bool ShouldExitAfterCurrentPause() const override;
    void DiskSpaceWarning() override;
    void SetTestRobotActive(bool active) override;
    void SetRobotLevelLoop(std::shared_ptr<GameLevel> level) override;

private:
    /// What the robot changes and has to put back.
    struct SettingsBeforeRobot {
        bool runInBackground = false;
        bool keepAwake = false;
        bool notifyDevelopersOfErrors = false;
    };

    /// Returns when the uploads have been made.
    static void SendPlayerDataToServerInMainThread();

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
    Routine DelayedExitRoutine(std::function<bool()> keepWaiting, bool pauseDuringWait) override;

    Routine SwitchRoutine(SceneName scene, SceneName previousScene);
    void BeginSwitch();
    void ReportMissingScene(const std::string& name);
    void EndSwitch(const std::string& name);
    void ResumeRobot();

    double sceneLoadStartTime = 0;
    bool ReportLoadTimeOnNextUpdate = false;
    std::atomic<bool> shouldWarnAboutDiskSpace = false;
    bool lowerScreenResolution = false;
    bool alreadyInitialized = false;
    SettingsBeforeRobot beforeRobot;
    std::shared_ptr<GameLevel> robotLoopLevel;
};

}
