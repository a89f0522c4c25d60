#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"

#include <vector>

namespace WendraGame {

class FPSScript;
class Label;

/// A callback run by a key while some other keys are held. Left control is also satisfied by right control.
class BaseDebugCommand {
public:
    BaseDebugCommand(DefaultDelegate method, KeyCode key, std::vector<KeyCode> modifiers = {});

    /// Runs the callback when every modifier is held and the key went down in this frame.
    void Check() const;

    DefaultDelegate method;
    KeyCode key;
    std::vector<KeyCode> modifiers;

private:
    static bool Held(KeyCode key);
};

/// The developer tools' component on the main game object, one for the run. It opens and closes the console and
/// the overlays, and runs the developer keys: F1 the console, F2 the cheat panel, F3 the frame rate, F4 the log and F5
/// the outlines of debug bounds. A release build gets no keys, and there neither the console nor an overlay opens.
class DebugCommands : public Component {
public:
    static void Describe(Description<DebugCommands>& d);

    /// The one on the main game object, or empty.
    static Ref<DebugCommands> Find();

    /// The console toggle. It does nothing in a release build.
    static void ShowDebugConsole();
    void ToggleFPSMeter();
    bool FPSMeterShown() const { return static_cast<bool>(debugObject); }
    /// Opens or closes the on-screen log, which stays over every scene while it is open.
    static void ShowLogConsole();
    static inline Ref<SceneObject> LogConsoleInstance;
    /// Opens or closes the cheat panel, which stays over every scene while it is open.
    void ShowCheatPanel();
    /// In a trial game whose adaptation works by dimensions, opens the view of how much the child knows, or closes
    /// an open one unless `forceOn`.
    static void ShowDimensionAdaptationState(bool forceOn);
    /// The same, for callers below this layer, which call it by name.
    void ShowAdaptationState(bool forceOn) { ShowDimensionAdaptationState(forceOn); }

    std::vector<BaseDebugCommand> commands;
    /// The frame-rate overlay's text; "[FPS]" stands for the meter's reading.
    std::string guiTextStr = "Debug mode\nFPS: [FPS]\nAvg. FPS: ";

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFocus(bool hasFocus) override { focused = hasFocus; }
    void OnSuspend(bool suspended) override { focused = !suspended; }

private:
    void UpdateFPSText();

    bool focused = true;
    Ref<SceneObject> debugObject;
    Ref<SceneObject> cheatPanel;
    Ref<Label> _fpsText;
    Ref<FPSScript> _fpsScript;
};

}
