/*
 * Opens and closes the developer overlays, from keys in a debug build and from calls by other
 * code. OnCreate fills the key list, and OnUpdate checks it while the game has focus and then
 * refreshes the frame-rate text. For the console, frame rate, log and cheat panel a stored
 * reference tells whether one is open: a second call destroys the object and empties the
 * reference. The adaptation view has no such reference and is searched for instead.
 */
#include "devtools/cheats/DebugCommands.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/IDimensionAdaptation.h"
#include "core/run/Game.h"
#include "devtools/cheats/AdaptationStateCheat.h"
#include "devtools/console/DebugConsole.h"
#include "devtools/overlays/DrawDebugBounds.h"
#include "devtools/overlays/FPSScript.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/level/BaseTrialGame.h"
#include "shell/watchers/QualityMonitor.h"

namespace WendraGame {

WENDRA_COMPONENT(DebugCommands);

void DebugCommands::Describe(Description<DebugCommands>& d) {
    d.Field("guiTextStr", &DebugCommands::guiTextStr);
    d.Operation("ToggleFPSMeter", &DebugCommands::ToggleFPSMeter);
    d.Operation("ShowCheatPanel", &DebugCommands::ShowCheatPanel);
    d.Operation("ShowDimensionAdaptationState", &DebugCommands::ShowAdaptationState);
}

BaseDebugCommand::BaseDebugCommand(DefaultDelegate method, KeyCode key, std::vector<KeyCode> modifiers)
    : method(std::move(method)), key(key), modifiers(std::move(modifiers)) {}

bool BaseDebugCommand::Held(KeyCode key) {
    // The substitution goes one way: a modifier given as RightControl needs the right key itself.
    return Input::GetKey(key) || (key == KeyCode::LeftControl && Input::GetKey(KeyCode::RightControl));
}

void BaseDebugCommand::Check() const {
    if (Input::GetKeyDown(key) && std::ranges::all_of(modifiers, Held)) method();
}

Ref<DebugCommands> DebugCommands::Find() {
    if (!Game::PersistentObjectExists()) return nullptr;
    // Inactive objects are searched too, so the component is found even while the object that
    // holds it is switched off.
    return Game::PersistentObject()->GetComponentInChildren<DebugCommands>(Inactive::Include);
}

void DebugCommands::OnCreate() {
    // In a release build the list stays empty, so OnUpdate finds no key to check.
    if (!Game::IsDebugBuild) return;
    commands.emplace_back(&DebugCommands::ShowDebugConsole, KeyCode::F1);
    commands.emplace_back([this] { ShowCheatPanel(); }, KeyCode::F2);
    commands.emplace_back([this] { ToggleFPSMeter(); }, KeyCode::F3);
    commands.emplace_back(&DebugCommands::ShowLogConsole, KeyCode::F4);
    commands.emplace_back(&DrawDebugBounds::ToggleView, KeyCode::F5);
}

void DebugCommands::OnStart() {
    focused = true;
}

void DebugCommands::ShowDebugConsole() {
    if (!Game::IsDebugBuild) return;
    if (const Ref<DebugConsole> open = DebugConsole::instance) {
        Log::Info("Close debug console");
        Destroy(open->sceneObject->Root());
        // Emptied at once, so that the next call opens a new console and does not take the
        // destroyed one for open.
        DebugConsole::instance = nullptr;
        return;
    }
    Log::Info("Show debug console");
    Instantiate("DebugConsole");
}

void DebugCommands::ToggleFPSMeter() {
    if (!Game::IsDebugBuild) return;
    if (debugObject) {
        // The exchange empties the field before the object is destroyed, so FPSMeterShown is false
        // from here on and UpdateFPSText leaves early.
        Destroy(std::exchange(debugObject, nullptr));
        return;
    }
    debugObject = Instantiate("FPSDebugCanvas", sceneObject);
    _fpsText = debugObject->GetComponentInChildren<Label>(Inactive::Include);
    _fpsScript = debugObject->GetComponentInChildren<FPSScript>(Inactive::Include);
}

void DebugCommands::ShowLogConsole() {
    if (!Game::IsDebugBuild) return;
    if (LogConsoleInstance) {
        Log::Info("Close log console");
        Destroy(std::exchange(LogConsoleInstance, nullptr));
        return;
    }
    LogConsoleInstance = Instantiate("LogConsole");
    // Without this the log would go away with the scene in which it was opened.
    Scenes::KeepAcrossScenes(LogConsoleInstance);
    Log::Info("Show log console");
}

void DebugCommands::ShowCheatPanel() {
    if (cheatPanel)
        Destroy(std::exchange(cheatPanel, nullptr));
    else
        cheatPanel = Instantiate("GUI/CheatPanel", sceneObject);
}

void DebugCommands::ShowDimensionAdaptationState(bool forceOn) {
    const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>();
    // The cast also gives null when the game has no adaptation at all, so one test covers both
    // cases.
    if (!game || !dynamic_cast<const IDimensionAdaptation*>(game->adaptation().get())) return;
    if (const Ref<AdaptationStateCheat> view = FindComponent<AdaptationStateCheat>(Inactive::Include)) {
        // With `forceOn` an open view is left alone, so repeated calls neither close it nor add a
        // second one.
        if (!forceOn) Destroy(view->sceneObject->Root());
        return;
    }
    Instantiate("GUI/AdaptationStates");
}

void DebugCommands::OnUpdate() {
    if (!focused) return;
    // Goes through a copy, so a callback that changes `commands` does not upset the loop.
    for (const BaseDebugCommand& command : std::vector(commands))
        command.Check();
    UpdateFPSText();
}

void DebugCommands::UpdateFPSText() {
    // The meter raises Updated when it has a new reading. Clearing it below means that the text is
    // rebuilt once for a reading and not in every frame.
    if (!debugObject || !_fpsScript || !_fpsScript->Updated) return;
    _fpsScript->Updated = false;
    // A copy is edited, so the template keeps its mark for the next reading. With the default text
    // and a reading of "60", the second line becomes "FPS: 60" and the average goes on the end of
    // the third. Without a quality monitor that line stops after its colon.
    std::string text = guiTextStr;
    const size_t mark = text.find("[FPS]");
    if (mark != std::string::npos) text.replace(mark, 5, _fpsScript->FpsStr.value_or(""));
    if (const Ref<QualityMonitor> monitor = QualityMonitor::Instance())
        text += Format::Number(monitor->ComputeAverageFPS(), "0.0");
    if (_fpsText) _fpsText->text = text;
}

}
