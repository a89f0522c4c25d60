/*
 * Shows an instruction text until a tap is released or the button's operation runs. Either way
 * leads to Close, which removes the bubble before telling the listener.
 */
#include "ingame/instructions/InstructionsBubble.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Input.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(InstructionsBubble);

void InstructionsBubble::Describe(Description<InstructionsBubble>& d) {
    d.Field("textObject", &InstructionsBubble::textObject);
    d.Field("nextButton", &InstructionsBubble::nextButton);
    d.Operation("Close", &InstructionsBubble::Close);
}

const std::string& InstructionsBubble::Text() const {
    return textObject->text;
}

void InstructionsBubble::SetText(std::string text) {
    textObject->text = std::move(text);
}

bool InstructionsBubble::ShowButton() const {
    // False without a button too, so OnUpdate tests for the missing button separately.
    return nextButton && nextButton->interactable;
}

void InstructionsBubble::SetShowButton(bool usable) {
    if (nextButton) nextButton->interactable = usable;
}

void InstructionsBubble::OnUpdate() {
    // A tap while the game is paused belongs to the pause menu.
    if (Input::GetMouseButtonUp(0) && (!nextButton || ShowButton()) && !Game::Paused()) Close();
}

void InstructionsBubble::Close() {
    Log::Info("clicked");
    // Hidden before it is destroyed, and the listener comes last, so whatever that opens finds
    // this bubble already inactive.
    sceneObject->SetActive(false);
    Destroy(sceneObject);
    if (listener) listener();
}

}
