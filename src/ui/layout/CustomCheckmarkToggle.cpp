/*
 * Gives a toggle's mark its picture and tint. Both the toggle's own request to show the mark and a
 * change of the mixed flag end in ChooseCheckmark, which looks at the flag first and at the on/off
 * state only when the flag is clear.
 */
#include "ui/layout/CustomCheckmarkToggle.h"

#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(CustomCheckmarkToggle);

void CustomCheckmarkToggle::Describe(Description<CustomCheckmarkToggle>& d) {
    d.Base<Toggle>();
    d.Field("selectedCheckmark", &CustomCheckmarkToggle::selectedCheckmark);
    d.Field("deselectedCheckmark", &CustomCheckmarkToggle::deselectedCheckmark);
    d.Field("mixedCheckmark", &CustomCheckmarkToggle::mixedCheckmark);
    d.Field("selectedCheckmarkColor", &CustomCheckmarkToggle::selectedCheckmarkColor);
    d.Field("deselectedCheckmarkColor", &CustomCheckmarkToggle::deselectedCheckmarkColor);
    d.Field("mixedCheckmarkColor", &CustomCheckmarkToggle::mixedCheckmarkColor);
    d.Field("showMixedValue", &CustomCheckmarkToggle::showMixedValue);
}

void CustomCheckmarkToggle::SetShowMixedValue(bool value) {
    // The on/off state is left alone, so clearing the flag brings back the picture that belongs to
    // it.
    showMixedValue = value;
    ChooseCheckmark(IsOn());
}

void CustomCheckmarkToggle::ChooseCheckmark(bool selected) {
    // A graphic that is missing or is not an Image leaves nothing to change.
    const Ref<Image> checkmark = graphic.As<Image>();
    if (!checkmark) return;
    if (showMixedValue) {
        checkmark->sprite = mixedCheckmark;
        checkmark->color = mixedCheckmarkColor;
    } else {
        checkmark->sprite = selected ? selectedCheckmark : deselectedCheckmark;
        checkmark->color = selected ? selectedCheckmarkColor : deselectedCheckmarkColor;
    }
    // Switches the whole object, so anything below the mark disappears with it.
    checkmark->sceneObject->SetActive(checkmark->sprite != nullptr);
}

}
