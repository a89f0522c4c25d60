/*
 * Turns pointer clicks and submits into the same press, so both pass one usability check before
 * listeners hear of them.
 */
#pragma once

#include "engine/canvas/widgets/Selectable.h"

namespace WendraGame {

class Button : public Selectable, public ClickHandler {
public:
    Event<> onClick;

    static void Describe(Description<Button>& d);

    Button() { pressedScale = 0.94f; }

    /// Raises `onClick` if the button is usable.
    void Press();

    void OnPointerClick(PointerEvent& event) override { Press(); }
    void OnSubmit() override { Press(); }
};

}
