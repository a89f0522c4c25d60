#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <array>
#include <string_view>
#include <vector>

namespace WendraGame {

class Button;
class Label;

/// One code of the pad. The digits are never part of the game: they are the value of `setting` in the section
/// "Cheats" of deployment.ini, and a code whose setting is empty cannot be typed.
struct NumpadCode {
    static void Describe(Description<NumpadCode>& d);

    std::string setting;
    Event<> codeCorrectEvent;
    /// Read from the setting when the pad is made.
    std::string code;
};

/// The developer's code pad: digits typed on it that make up a code run that code's event. A wrong code shows red,
/// and the pad clears itself after a second of real time either way, taking no digits meanwhile.
class NumpadScript : public Component {
public:
    static constexpr std::array<std::string_view, 2> CODE_SETTINGS = {"cheatsCode", "exportCode"};

    static void Describe(Description<NumpadScript>& d);

    /// Whether deployment.ini gives any code; without one the pad is off.
    static bool AnyCodeSet();

    void NumberPressed(int digit);
    /// Logs each code's setting, not its digits, with the operations that it runs.
    void ListAvailableCheats();

    Ref<Label> text;
    std::vector<NumpadCode> codes;
    Event<> codeResetEvent;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Routine ClearRoutine(bool correct);
    void ResetPad();
    void SetButtonsInteractable(bool interactable);

    std::vector<Ref<Button>> buttons;
    RoutineHandle clearing;
};

}
