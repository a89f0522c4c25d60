/*
 * Shows three numbers and compares the typed text with the next one. ShowParentalGate opens the
 * menu and stores the caller's callback, and ApplyText closes the menu and hands over the verdict.
 * ParentalGateButton turns a pass into an event.
 */
#include "ui/menus/ParentalGate.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "shell/settings/GameSettings.h"
#include "ui/menus/MenuManager.h"

#include <charconv>

namespace WendraGame {

WENDRA_COMPONENT(ParentalGate);
WENDRA_COMPONENT(ParentalGateButton);

void ParentalGate::Describe(Description<ParentalGate>& d) {
    d.Base<BaseMenu>();
    d.Field("inputField", &ParentalGate::inputField);
    d.Field("question", &ParentalGate::question);
    d.Operation("TypeDigit", &ParentalGate::TypeDigit);
    d.Operation("EraseDigit", &ParentalGate::EraseDigit);
    d.Operation("ApplyText", &ParentalGate::ApplyText);
    d.Operation("CancelDialog", &ParentalGate::CancelDialog);
}

void ParentalGate::ShowParentalGate(BoolDelegate result) {
    const bool onAdultScreen = Scenes::Active()->name == EnumName(SceneName::PlayerManager);
    if (onAdultScreen || !GameSettings::uiSettings.askForParentalGate) return result(true);
    // Replaces any listener left by a gate that was closed without an answer.
    MenuManager::Instance()->SwitchMenu(MenuManager::PARENTAL_GATE_MENU)->GetComponent<ParentalGate>()->listener =
        std::move(result);
}

void ParentalGate::OnShowMenu() {
    Ask(Random::Range(1, 90));
    inputField->SetText("");
    if (!Game::IsMobile) inputField->Activate();
}

// For 7 the label reads "7-9-11-" and the answer is 13.
void ParentalGate::Ask(int first) {
    question->text = fmt::format("{}-{}-{}-", first, first + 2, first + 4);
    answer = first + 6;
}

void ParentalGate::TypeDigit(int digit) {
    inputField->SetText(inputField->GetText() + std::to_string(digit));
    inputField->MoveTextEnd();
}

void ParentalGate::EraseDigit() {
    const std::string text = inputField->GetText();
    if (!text.empty()) inputField->SetText(text.substr(0, text.size() - 1));
}

void ParentalGate::ApplyText() {
    const std::string text = inputField->GetText();
    int given = -1;
    // The number must take up the whole text, so "13a" is wrong. Empty or overflowing input leaves
    // `given` at -1, which matches no answer.
    const bool correct =
        std::from_chars(text.data(), text.data() + text.size(), given).ptr == text.data() + text.size() &&
        given == answer;
    // Taken out and the gate closed before the call, so the callback can open other menus, or this
    // gate again with a new listener.
    const BoolDelegate result = std::exchange(listener, {});
    CloseMenu();
    Log::Info("{}", correct ? "Correct" : "Wrong");
    if (result) result(correct);
}

void ParentalGateButton::Describe(Description<ParentalGateButton>& d) {
    d.Field("gatePassed", &ParentalGateButton::gatePassed);
    d.Operation("Clicked", &ParentalGateButton::Clicked);
}

void ParentalGateButton::Clicked() {
    ParentalGate::ShowParentalGate(Bind(this, [this](bool passed) {
        if (passed) gatePassed.Raise();
    }));
}

}
