/*
 * Collects typed digits in the label and compares the whole text with each code after every press.
 * OnCreate reads the codes from deployment.ini and drops those that cannot be typed, so the later
 * steps deal with digits only. A match or a text that has grown too long starts ClearRoutine,
 * whose handle doubles as the lock that refuses further digits until the pad is reset.
 */
#include "devtools/cheats/NumpadScript.h"

#include "core/Deployment.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"

#include <fmt/ranges.h>

namespace WendraGame {

WENDRA_COMPONENT(NumpadScript);

namespace {

constexpr std::string_view SECTION = "Cheats";

bool IsDigits(std::string_view code) {
    // The test for empty is needed because all_of is true for an empty text.
    return !code.empty() && std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; });
}

}

void NumpadCode::Describe(Description<NumpadCode>& d) {
    d.Field("setting", &NumpadCode::setting);
    d.Field("codeCorrectEvent", &NumpadCode::codeCorrectEvent);
}

void NumpadScript::Describe(Description<NumpadScript>& d) {
    d.Field("text", &NumpadScript::text);
    d.Field("codes", &NumpadScript::codes);
    d.Field("codeResetEvent", &NumpadScript::codeResetEvent);
    d.Operation("NumberPressed", &NumpadScript::NumberPressed);
    d.Operation("ListAvailableCheats", &NumpadScript::ListAvailableCheats);
}

bool NumpadScript::AnyCodeSet() {
    return std::ranges::any_of(CODE_SETTINGS,
                               [](std::string_view setting) { return IsDigits(Deployment::Value(SECTION, setting)); });
}

void NumpadScript::OnCreate() {
    for (NumpadCode& entry : codes) {
        entry.code = Deployment::Value(SECTION, entry.setting);
        if (!entry.code.empty() && !IsDigits(entry.code)) {
            Log::Warning("The code {} of deployment.ini is not all digits, so it cannot be typed", entry.setting);
            entry.code.clear();
        }
    }
    std::erase_if(codes, [](const NumpadCode& entry) { return entry.code.empty(); });
    if (const Ref<SceneObject> panel = sceneObject->FindChild("NumbersPanel"))
        buttons = panel->GetComponentsInChildren<Button>(Inactive::Include);
}

void NumpadScript::OnEnable() {
    // If the pad was hidden while showing a result, its text, colour and disabled buttons could be
    // left over. Stopping the routine first keeps an old one from clearing digits typed after the
    // reopening.
    clearing.Stop();
    ResetPad();
}

void NumpadScript::NumberPressed(int digit) {
    if (!text || clearing.IsRunning()) return;
    text->text += std::to_string(digit);
    size_t longest = 0;
    for (NumpadCode& entry : codes) {
        longest = std::max(longest, entry.code.size());
        if (text->text != entry.code) continue;
        // The handle is set before the event is raised, so the pad is already locked while the
        // event's calls run.
        clearing = StartRoutine(ClearRoutine(true));
        entry.codeCorrectEvent.Raise();
        return;
    }
    // An entry is judged wrong only at the length of the longest code. With codes of 4 and 6
    // digits, four wrong digits still wait for two more. A code must not be the beginning of
    // another, since the shorter one matches first and clears the pad. With no codes left the
    // longest is 0, and the first digit already counts as wrong.
    if (text->text.size() >= longest) clearing = StartRoutine(ClearRoutine(false));
}

Routine NumpadScript::ClearRoutine(bool correct) {
    text->color = correct ? Color(0, 0.5f, 0, 1) : Color(0.5f, 0, 0, 1);
    SetButtonsInteractable(false);
    co_await RealSeconds(1);
    ResetPad();
    // Raised after the pad is ready again, and only for a correct code.
    if (correct) codeResetEvent.Raise();
}

void NumpadScript::ResetPad() {
    if (text) {
        text->color = Color::BLACK;
        text->text.clear();
    }
    SetButtonsInteractable(true);
}

void NumpadScript::SetButtonsInteractable(bool interactable) {
    for (const Ref<Button>& button : buttons)
        if (button) button->interactable = interactable;
}

void NumpadScript::ListAvailableCheats() {
    std::string listing = "Available codes:";
    for (const NumpadCode& entry : codes) {
        std::vector<std::string> operations;
        for (const BoundCall& call : entry.codeCorrectEvent.boundCalls)
            operations.push_back(call.operation);
        listing += fmt::format("\n{}: {}", entry.setting, fmt::join(operations, ", "));
    }
    Log::Info("{}", listing);
}

}
