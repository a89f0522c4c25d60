/*
 * Registers the button and lets a press raise the click event only while the button is usable.
 */
#include "engine/canvas/widgets/Button.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(Button);

void Button::Describe(Description<Button>& d) {
    d.Base<Selectable>();
    d.Field("onClick", &Button::onClick);
    d.Operation("Press", &Button::Press);
}

void Button::Press() {
    if (IsUsable()) onClick.Raise();
}

}
