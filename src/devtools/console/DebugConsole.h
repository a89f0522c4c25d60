#pragma once

#include "devtools/console/ConsoleCommands.h"
#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class InputField;
class Label;
class ScrollView;

/// The developer console's window: a line to type a command into, the scroll-back of commands and replies above
/// it, and Tab to complete a command's name. It sits on a child of the "DebugConsole" window's root, and closing
/// destroys the whole window; nothing carries over to the next one.
class DebugConsole : public Component {
public:
    static void Describe(Description<DebugConsole>& d);

    /// The open window, or empty; there is one at most.
    static inline Ref<DebugConsole> instance;

    /// For the input field's submit event.
    void Submit();
    /// Runs the typed line and shows it with its reply.
    void HandleInput();
    /// What the window shows, without its mark-up removed.
    const std::string& ScrollBack() const { return sb; }

    Ref<ScrollView> scrollRect;
    Ref<InputField> inputField;
    Ref<Label> text;
    /// Frames until the window clears and takes the input line; 0 does it never.
    int reset = 0;
    /// Characters of scroll-back kept; older whole lines drop off the top.
    int maxLength = 5000;
    /// Empty the line and keep typing there after each command.
    bool clearInputAfterSubmit = true;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void TrimScrollBack();
    void ShowScrollBack();
    void TakeInputLine();
    void CompleteCommand();
    Routine ActivateInputRoutine();

    std::string sb;
    std::unique_ptr<ConsoleCommands> consoleCommands;
};

}
