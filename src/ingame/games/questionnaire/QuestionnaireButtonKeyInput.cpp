/*
 * Presses the button on its own object when one of the configured keys goes down, and switches
 * itself off at creation in editions that don't use keys.
 */
#include "ingame/games/questionnaire/QuestionnaireButtonKeyInput.h"

#include "core/LaunchConfig.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GInput.h"

namespace WendraGame {

WENDRA_COMPONENT(QuestionnaireButtonKeyInput);

void QuestionnaireButtonKeyInput::Describe(Description<QuestionnaireButtonKeyInput>&) {}

bool QuestionnaireButtonKeyInput::EditionUsesKeys() {
    const GameID edition = LaunchConfig::Instance().gameID;
    return edition == GameID::ZuberoRecord || edition == GameID::Zubero || edition == GameID::Saravo;
}

void QuestionnaireButtonKeyInput::OnCreate() {
    SetEnabled(EditionUsesKeys());
}

void QuestionnaireButtonKeyInput::OnStart() {
    button = GetComponent<Button>();
    eventDispatcher = GetComponent<EventDispatcher>();
}

// The keys are read afresh each frame, so they can be set after the component was added. Without
// an EventDispatcher nothing holds the press back.
void QuestionnaireButtonKeyInput::OnUpdate() {
    if (!button) return;
    for (const KeyCode key : keys)
        if (GInput::GetKeyDown(key) && (!eventDispatcher || eventDispatcher->IsClickable())) button->Press();
}

}
