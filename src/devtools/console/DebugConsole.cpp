/*
 * Runs the console window: it takes the typed line, passes it to ConsoleCommands and appends the
 * line and its reply to the scroll-back in sb, which is then copied to the label. OnCreate must
 * have run before a line is submitted or completed, since it makes the command table. The static
 * instance marks the open window, and the exit command clears it so that Submit leaves the input
 * field alone afterwards.
 */
#include "devtools/console/DebugConsole.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/input/Input.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(DebugConsole);

void DebugConsole::Describe(Description<DebugConsole>& d) {
    d.Field("scrollRect", &DebugConsole::scrollRect);
    d.Field("inputField", &DebugConsole::inputField);
    d.Field("text", &DebugConsole::text);
    d.Field("reset", &DebugConsole::reset);
    d.Field("maxLength", &DebugConsole::maxLength);
    d.Field("clearInputAfterSubmit", &DebugConsole::clearInputAfterSubmit);
    d.Operation("Submit", &DebugConsole::Submit);
}

void DebugConsole::OnCreate() {
    instance = this;
    consoleCommands = std::make_unique<ConsoleCommands>([this] {
        Destroy(sceneObject->Root());
        instance = nullptr;
    });
    // The scroll-back starts with whatever text the label already holds, so that greeting survives
    // the first command.
    sb = (text ? text->text : std::string()) + "\n";
}

void DebugConsole::OnEnable() {
    if (!Game::IsMobile) StartRoutine(ActivateInputRoutine());
}

Routine DebugConsole::ActivateInputRoutine() {
    co_await NextFrame();
    co_await NextFrame();
    if (inputField) inputField->Activate();
}

void DebugConsole::OnDestroy() {
    // Another window may have registered itself in the meantime; its entry must stay.
    if (instance == this) instance = nullptr;
}

void DebugConsole::Submit() {
    // The line has to be read before the field is emptied below.
    HandleInput();
    if (!clearInputAfterSubmit || !inputField || !instance) return;
    inputField->SetText("");
    inputField->Activate();
}

void DebugConsole::HandleInput() {
    const std::string line = inputField ? inputField->GetText() : std::string();
    if (Text::IsBlank(line)) return;
    // Echoed before the command runs, so the line still shows when the command throws.
    sb += "\n<color=\"green\">> " + line + "</color>";
    std::string reply;
    try {
        reply = consoleCommands->ParseCommand(line);
    } catch (const std::exception& error) {
        // The command has changed nothing; the console stays open for the next one.
        Log::Exception(error, "console command " + Text::Trim(line));
        reply = std::string("<color=\"red\">") + error.what() + "</color>";
    }
    if (!reply.empty()) sb += "\n" + reply;
    TrimScrollBack();
    ShowScrollBack();
}

// With maxLength 5000 and 5200 characters, the search starts at 200; a line break at 230 keeps the
// text from 231 on, 4969 characters. If no break follows the start point, nothing is cut and the
// text stays over the limit.
void DebugConsole::TrimScrollBack() {
    const int length = Text::Length(sb);
    if (length <= maxLength) return;
    const int lineBreak = Text::IndexOf(sb, "\n", length - maxLength);
    if (lineBreak >= 0) sb = Text::Substring(sb, lineBreak + 1);
}

void DebugConsole::ShowScrollBack() {
    if (text) text->text = sb;
    if (scrollRect) scrollRect->SetVerticalPosition(0);
}

void DebugConsole::OnLateUpdate() {
    // With reset at 2, the second late update brings it to 0 and takes the input line, skipping
    // Tab in that frame; from then on the countdown rests.
    if (reset > 0 && --reset == 0) return TakeInputLine();
    if (Input::GetKeyDown(KeyCode::Tab)) CompleteCommand();
}

void DebugConsole::TakeInputLine() {
    if (!inputField) return;
    inputField->SetText("");
    inputField->Activate();
    if (scrollRect) scrollRect->SetVerticalPosition(0);
}

void DebugConsole::CompleteCommand() {
    if (!inputField) return;
    const std::optional<std::string> completed = consoleCommands->AutoCompleteCommand(inputField->GetText());
    // No match, or an empty field, leaves the input as it is.
    if (!completed || completed->empty()) return;
    inputField->SetText(*completed);
    inputField->MoveTextEnd();
}

}
