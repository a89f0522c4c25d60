// The keyboard, and the aids for developers and testers.
#include "adaptation/AdaptationBase.h"
#include "content/params/ModuleParams.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "ingame/wisp/Wisp.h"
#include "shell/Tolvani.h"
#include "ui/input/GInput.h"

namespace WendraGame {

void BaseTrialGame::HandleKeyboardInput() {
    if (GInput::GetKeyDown(KeyCode::Space)) speechEngine->StopAllSounds();
    if (!GInput::GetKey(KeyCode::LeftControl) && !GInput::GetKey(KeyCode::RightControl)) return;
    if (GInput::GetKeyDown(KeyCode::T)) DoLevelSkip(GInput::GetKey(KeyCode::LeftAlt));
    if (GInput::GetKeyDown(KeyCode::I)) ToggleTrialInfo(!aids.showTrialInfo());
}

// A super skip goes straight to the reward, while a plain one still plays the normal ending. Game
// and sound are unpaused first, because the ending waits on timed routines and on sounds
// finishing. Once a level was skipped at once, further presses do nothing.
void BaseTrialGame::DoLevelSkip(bool super) {
    Log::Info("Skip level cheat");
    if (skippedAtOnce) return;
    superSkip = super;
    Game::SetPaused(false, PauseCause::game);
    SoundEngine::Instance()->SetPaused(false);
    SkipLevel(!super);
}

void BaseTrialGame::ToggleTrialInfo(bool visible) {
    aids.ToggleTrialInfo(visible);
    UpdateTrialInfo();
}

void BaseTrialGame::UpdateTrialInfo() {
    aids.SetTrialInfoText(trial ? GetTrialInfoString() : "");
}

// Gives one line per target, with a dash for a null one, so the number of lines matches the number
// of targets.
std::string BaseTrialGame::GetTrialInfoString() {
    std::vector<std::string> lines;
    for (const TrialItemPtr& target : trial->GetTargets())
        lines.push_back(target ? target->RichText() : "-");
    return Text::Join("\n", lines);
}

void BaseTrialGame::UpdateWisp() {
    if (const Ref<Wisp> wisp = WispInstance()) wisp->UpdateWispTarget();
}

void BaseTrialGame::SetTestRobotActive(bool active) {
    Log::Info("Test Robot {}", Format::Bool(active));
    aids.SetTestRobotActive(active);
    HandleAudioSpeed(active);
}

void BaseTrialGame::HandleAudioSpeed(bool robotActive) {
    DeveloperAids::HandleAudioSpeed(speechEngine, robotActive);
}

}
