#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"

#include <vector>

namespace WendraGame {

class Button;
class EventDispatcher;

/// Lets keys press a button, for the editions played at a keyboard: each of `keys` that goes down clicks the button
/// once, unless its dispatcher is paused or not clickable. In other editions it stays switched off.
class QuestionnaireButtonKeyInput : public Component {
public:
    static void Describe(Description<QuestionnaireButtonKeyInput>& d);

    /// Whether the build's edition takes keys for buttons.
    static bool EditionUsesKeys();

    std::vector<KeyCode> keys;
    Ref<Button> button;
    Ref<EventDispatcher> eventDispatcher;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

}
