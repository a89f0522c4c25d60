#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class Button;
class Label;

/// The bubble that shows a level's written instruction. Once its button is on, a tap anywhere destroys it.
class InstructionsBubble : public Component {
public:
    static void Describe(Description<InstructionsBubble>& d);

    const std::string& Text() const;
    void SetText(std::string text);
    bool ShowButton() const;
    void SetShowButton(bool usable);

    /// Called when the bubble has been tapped away.
    DefaultDelegate listener;

private:
    void OnUpdate() override;
    /// Also the button's action, which is how a keyboard or a robot gets on.
    void Close();

    Ref<Label> textObject;
    /// Without one, any tap will do.
    Ref<Button> nextButton;
};

}
