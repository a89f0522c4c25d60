/*
 * Small helpers for forms: one passes a parsing switch on to a label, one activates an input field
 * as soon as it is enabled, and one moves the selection on Tab. TabNavigation compares the
 * selection across frames, so it depends on running each frame.
 */
#include "ui/controls/TextInputHelpers.h"

#include "engine/canvas/widgets/InputField.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Description.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(IgnoreCtrlCharacters);
WENDRA_COMPONENT(InputFieldActivateOnEnable);
WENDRA_COMPONENT(TabNavigation);

void IgnoreCtrlCharacters::Describe(Description<IgnoreCtrlCharacters>& d) {
    d.Field("richText", &IgnoreCtrlCharacters::richText);
    d.Field("parseCtrlCharacters", &IgnoreCtrlCharacters::parseCtrlCharacters);
}

void IgnoreCtrlCharacters::SetParseCtrlCharacters(bool value) {
    parseCtrlCharacters = value;
    // A label found here is kept, so later calls skip the search.
    if (!richText) richText = GetComponent<Label>();
    if (richText) richText->parseControlCharacters = value;
}

void InputFieldActivateOnEnable::Describe(Description<InputFieldActivateOnEnable>& d) {
    d.Field("inputField", &InputFieldActivateOnEnable::inputField);
}

void InputFieldActivateOnEnable::OnEnable() {
    inputField->Activate();
}

void TabNavigation::OnUpdate() {
    const Ref<SceneObject> selected = EventSystem::Selected();
    if (selected && selected == selectedLastFrame && selected->IsWithin(sceneObject) &&
        Input::GetKeyDown(KeyCode::Tab)) {
        // In the order of the file, which is the order of reading; the nearest one below would skip a row's others.
        std::vector<Ref<Selectable>> widgets = GetComponentsInChildren<Selectable>();
        // If the selected widget is itself filtered out, the search below fails and Tab moves
        // nothing.
        std::erase_if(widgets, [](const Ref<Selectable>& w) { return !w->navigable || !w->IsInteractable(); });
        // Reversing lets one rule serve both directions: in A, B, C with B selected, Tab gives C
        // and shift with Tab gives A. Past the end it wraps to the front.
        if (Input::ShiftHeld()) std::ranges::reverse(widgets);
        const auto current = std::ranges::find(widgets, selected->GetComponent<Selectable>());
        if (current != widgets.end()) {
            const Ref<Selectable> next = current + 1 == widgets.end() ? widgets.front() : current[1];
            next->Select();
            if (const Ref<InputField> field = next.As<InputField>()) field->Activate();
        }
    }
    // Read again, since the selection may have just moved; the new widget then counts as settled
    // at the next frame's Tab.
    selectedLastFrame = EventSystem::Selected();
}

}
