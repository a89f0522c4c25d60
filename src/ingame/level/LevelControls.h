// The buttons with which the child leaves a level or a trial.
#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class BaseTrialGame;

/// The canvas of the scene's user interface on which a level keeps its buttons.
Ref<SceneObject> FindLevelCanvas();

/// The level's exit button, which also answers Escape. Both open the pause menu; Shift and Escape leaves at once.
class LevelExitScript : public Component {
public:
    static void Describe(Description<LevelExitScript>& d);

    void OnClick();
    bool OnEscPressed();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    Ref<BaseTrialGame> game;
};

/// Asks the trial game to skip its trial.
class SkipButton : public Component {
public:
    static constexpr const char* SKIP_BUTTON_RES_NAME = "SkipButton UI";

    static void Describe(Description<SkipButton>& d);

    /// A new button in the scene's user interface.
    static Ref<SceneObject> Create();

    void OnClick();
};

}
