#pragma once

#include "engine/scene/Event.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class InputField;
class Label;

/// Keeps children out of the adults' features by asking for the next number of a sequence.
class ParentalGate : public BaseMenu {
public:
    static void Describe(Description<ParentalGate>& d);

    /// Answers true at once where no gate is needed. Closing the gate without an answer calls nobody.
    static void ShowParentalGate(BoolDelegate result);

    void OnShowMenu() override;
    /// Shows the three numbers from `first` on.
    void Ask(int first);
    /// For the keypad.
    void TypeDigit(int digit);
    void EraseDigit();
    void ApplyText();
    void CancelDialog() { CloseMenu(); }

private:
    Ref<InputField> inputField;
    Ref<Label> question;
    int answer = 0;
    BoolDelegate listener;
};

/// A button for adults only.
class ParentalGateButton : public Component {
public:
    static void Describe(Description<ParentalGateButton>& d);

    void Clicked();

    Event<> gatePassed;
};

}
