#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

#include <array>

namespace WendraGame {

class AudioSource;
class Button;

/// The cheat panel: the cheats switch, the code pad, the console, and the buttons that only work while cheats are
/// on. Buttons under an object named "CheatButtons" are drawn stronger while cheats are on.
class CheatScript : public Component {
public:
    static void Describe(Description<CheatScript>& d);

    void ToggleCheats();
    /// Shows the code pad, when deployment.ini gives it any code.
    void CheatButton1();
    void ShowDebugConsole();
    void RobotCheatButton();
    void ModuleCheatButton();
    void ExportProfileCheat();
    void SuperPassLevel();
    void EndAndFailLevel();
    void QueueAssessment();
    void ResetSaravoLevelChooser();
    /// Closes the panel.
    void Close();

    Ref<SceneObject> numpad;
    /// Shown exactly while cheats are on.
    Ref<SceneObject> buttons;
    /// Hidden while deployment.ini gives the pad no code.
    Ref<SceneObject> codePadButton;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void HighlightCheatButtons();
    void Highlight(Button& button, bool cheatsOn);
    void PlaySound();

    Ref<AudioSource> audioSource;
    bool origButtonColorsSet = false;
    std::array<Color, 4> origButtonColors;
};

}
