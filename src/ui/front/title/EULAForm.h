#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class Button;
class Label;
class Toggle;

/// Shows the user agreement, and remembers on this device that it was accepted.
class EULAForm : public Component {
public:
    /// A text resource that replaces the localised agreement. An empty one means that there is none.
    static constexpr const char* EULA_OVERRIDE_RES = "EULA override";
    static constexpr const char* EULA_ACCEPTED_KEY = "eula_Accepted";
    static constexpr const char* VERSION_INFO = "<VERSION_INFO>";

    static void Describe(Description<EULAForm>& d);

    static bool HasEULAText();
    static bool IsEULAAccepted();

    void AcceptEULA();
    void DeclineEULA();
    void Quit();

    Event<> onEulaAccepted, onEulaDeclined;

private:
    void OnStart() override;
    void OnEnable() override;

    Ref<Label> eulaText;
    Ref<Toggle> privacyPolicyToggle;
    Ref<Button> acceptButton;
};

}
