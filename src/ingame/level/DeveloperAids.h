#pragma once

#include "engine/scene/Object.h"

#include <string>

namespace WendraGame {

class BaseSoundEngine;
class RobotBase;
class SceneObject;
class Wisp;

/// What a developer or a tester may show in a level: the panel that names the right answers, the wisp that points
/// at them, and the robot that plays.
class DeveloperAids {
public:
    /// Set in the scene; the robot's is loaded when unset.
    Ref<SceneObject> wispPrefab;
    Ref<SceneObject> testRobotPrefab;

    bool showTrialInfo() const { return shown; }
    /// Shows or hides the panel and the wisp, making them on first use.
    void ToggleTrialInfo(bool visible);
    /// Writes the text on the panel, when it is there.
    void SetTrialInfoText(const std::string& text) const;
    /// Empty while the trial info is hidden or the scene has no wisp.
    Ref<Wisp> WispInstance() const;

    /// Makes the robot on first use.
    void SetTestRobotActive(bool active);
    /// Speeds the speech up with a robot that plays faster than a child.
    static void HandleAudioSpeed(const Ref<BaseSoundEngine>& trialSoundEngine, bool robotActive);

private:
    bool shown = false;
    Ref<SceneObject> trialInfo;
    Ref<SceneObject> trialInfoWisp;
    Ref<RobotBase> testRobotInstance;
};

}
