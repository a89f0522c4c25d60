/*
 * Shows and hides the helpers for developers and testers, which are found, loaded or cloned when
 * first needed and afterwards only switched on and off. The trial info has to be shown once before
 * the text and the wisp have an object to work with. The robot is kept apart from them, and the
 * audio speed depends only on Tolvani's time scale and the sound engine passed in.
 */
#include "ingame/level/DeveloperAids.h"

#include "core/sound/BaseSoundEngine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/level/LevelControls.h"
#include "ingame/wisp/Wisp.h"
#include "shell/RobotBase.h"
#include "shell/Tolvani.h"

namespace WendraGame {

void DeveloperAids::ToggleTrialInfo(bool visible) {
    shown = visible;
    // Hiding makes nothing, so a level that never shows the info never loads it.
    if (visible) {
        if (!trialInfo) trialInfo = SceneObject::Find("TrialInfo");
        if (!trialInfo) trialInfo = Instantiate("GUI/TrialInfo", FindLevelCanvas());
        if (!trialInfoWisp && wispPrefab) trialInfoWisp = Clone(wispPrefab);
    }
    if (trialInfo) trialInfo->SetActive(visible);
    if (trialInfoWisp) trialInfoWisp->SetActive(visible);
}

void DeveloperAids::SetTrialInfoText(const std::string& text) const {
    if (const Ref<Label> label = trialInfo ? trialInfo->GetComponentInChildren<Label>() : nullptr) label->text = text;
}

Ref<Wisp> DeveloperAids::WispInstance() const {
    return trialInfoWisp ? trialInfoWisp->GetComponentInChildren<Wisp>() : nullptr;
}

void DeveloperAids::SetTestRobotActive(bool active) {
    if (active && !testRobotInstance) {
        if (!testRobotPrefab) testRobotPrefab = Resources::LoadTemplate("Prefabs/TestRobot");
        if (testRobotPrefab) testRobotInstance = Clone(testRobotPrefab)->GetComponent<RobotBase>();
    }
    // The developer tools stand above this layer; with the robot on, they show what the adaptation knows.
    if (active && Game::PersistentObjectExists())
        CallOperation(Game::PersistentObject(), "ShowDimensionAdaptationState", 1.0);
    // The robot is disabled and not destroyed, so the next activation uses the same one again.
    if (testRobotInstance) testRobotInstance->SetEnabled(active);
}

void DeveloperAids::HandleAudioSpeed(const Ref<BaseSoundEngine>& trialSoundEngine, bool robotActive) {
    const float speed = Tolvani::TolvaniInstance()->robotTimeScale;
    // At normal speed or slower the mixer stays as it is. At a scale of 3, an active robot gets
    // its own mixer with a pitch of 3.
    if (speed <= 1) return;
    trialSoundEngine->SetAudioMixerGroup(robotActive ? "RobotMixer" : "TrialAudioMixer", "Master");
    if (robotActive) trialSoundEngine->defaultAudioMixerGroup.mixer->SetFloat("robotPitch", speed);
}

}
