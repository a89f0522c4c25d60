// The keyboard, and the aids for developers and testers.
#include "core/sound/SoundEngine.h"
#include "devtools/robots/Robot.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Label.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/level/LevelControls.h"
#include "ingame/wisp/Wisp.h"
#include "shell/Tolvani.h"
#include "ui/input/GInput.h"

namespace WendraGame {

void BaseTrialGame::HandleKeyboardInput() {
    if (GInput::GetKeyDown(KeyCode::Space)) trialSoundEngine->StopAllSounds();
    if (!GInput::GetKey(KeyCode::LeftControl) && !GInput::GetKey(KeyCode::RightControl)) return;
    if (GInput::GetKeyDown(KeyCode::T)) DoLevelSkip(GInput::GetKey(KeyCode::LeftAlt));
    if (GInput::GetKeyDown(KeyCode::I)) ToggleTrialInfo(!showTrialInfo);
}

void BaseTrialGame::DoLevelSkip(bool super) {
    Log::Info("Skip level cheat");
    if (levelWasSkipped) return;
    superSkip = super;
    Game::SetPaused(false, PauseCause::game);
    SoundEngine::Instance()->SetPaused(false);
    SkipLevel(!super);
}

void BaseTrialGame::ToggleTrialInfo(bool visible) {
    showTrialInfo = visible;
    if (visible) {
        if (!trialInfo) trialInfo = SceneObject::Find("TrialInfo");
        if (!trialInfo) trialInfo = Instantiate("GUI/TrialInfo", FindLevelCanvas());
        if (!trialInfoWisp && wispPrefab) trialInfoWisp = Clone(wispPrefab);
    }
    if (trialInfo) trialInfo->SetActive(visible);
    if (trialInfoWisp) trialInfoWisp->SetActive(visible);
    UpdateTrialInfo();
}

void BaseTrialGame::UpdateTrialInfo() {
    if (const Ref<Label> label = trialInfo ? trialInfo->GetComponentInChildren<Label>() : nullptr)
        label->text = activeTrial ? GetTrialInfoString() : "";
}

std::string BaseTrialGame::GetTrialInfoString() {
    std::vector<std::string> lines;
    for (const TrialItemPtr& target : activeTrial->GetTargets())
        lines.push_back(target ? target->RichText() : "-");
    return Text::Join("\n", lines);
}

Ref<Wisp> BaseTrialGame::WispInstance() const {
    return trialInfoWisp ? trialInfoWisp->GetComponentInChildren<Wisp>() : nullptr;
}

void BaseTrialGame::UpdateWisp() {
    if (const Ref<Wisp> wisp = WispInstance()) wisp->UpdateWispTarget();
}

void BaseTrialGame::SetTestRobotActive(bool active) {
    Log::Info("Test Robot {}", Format::Bool(active));
    if (active && !testRobotInstance) {
        if (!testRobotPrefab) testRobotPrefab = Resources::LoadTemplate("Prefabs/TestRobot");
        if (testRobotPrefab) testRobotInstance = Clone(testRobotPrefab)->GetComponent<Robot>();
    }
    // PENDING(devtools/console): when switching on, DebugCommands::ShowDimensionAdaptationState(true)
    if (testRobotInstance) testRobotInstance->SetEnabled(active);
    HandleAudioSpeed(active);
}

void BaseTrialGame::HandleAudioSpeed(bool robotActive) {
    const float speed = Tolvani::TolvaniInstance()->robotTimeScale;
    if (speed <= 1) return;
    trialSoundEngine->SetAudioMixerGroup(robotActive ? "RobotMixer" : "TrialAudioMixer", "Master");
    if (robotActive) trialSoundEngine->defaultAudioMixerGroup.mixer->SetFloat("robotPitch", speed);
}

}
