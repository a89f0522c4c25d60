/*
 * Switches marks on and off and keeps grouped toggles exclusive. Clicks, submits and setters all
 * end in Toggle::Set, which may refuse, then updates the mark, the group and the listeners in that
 * order. A group's list holds the toggles that joined on enabling and have not left since.
 */
#include "engine/canvas/widgets/Toggle.h"

#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

constexpr float MARK_FADE_SECONDS = 0.1f;

}

WENDRA_COMPONENT(Toggle);

void Toggle::Describe(Description<Toggle>& d) {
    d.Base<Selectable>();
    d.Field("isOn", &Toggle::isOn);
    d.Field("graphic", &Toggle::graphic);
    d.Field("group", &Toggle::group);
    d.Field("onValueChanged", &Toggle::onValueChanged);
    d.Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup();
    ShowMark(0);
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

void Toggle::SetGroup(Ref<ToggleGroup> value) {
    // Must come before the assignment, as LeaveGroup works on the old group.
    LeaveGroup();
    group = value;
    if (IsActiveAndEnabled()) JoinGroup();
}

void Toggle::JoinGroup() {
    if (!group) return;
    group->toggles.emplace_back(this);
    // The newcomer wins: enabling a second toggle that is on switches the first off.
    if (isOn) group->SwitchOthersOff(*this, true);
}

void Toggle::LeaveGroup() {
    if (group) std::erase(group->toggles, this);
}

void Toggle::OnSubmit() {
    if (IsUsable()) SetIsOn(!isOn);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    const bool grouped = group && group->Enabled() && IsActiveAndEnabled();
    const auto isAnotherOn = [this](const Ref<Toggle>& other) { return other && other != this && other->isOn; };
    // The last toggle that is on refuses to go off, so clicking a chosen radio button changes
    // nothing.
    if (!value && grouped && !group->allowSwitchOff && std::ranges::none_of(group->toggles, isAnotherOn)) return;
    // Set before SwitchOthersOff, because the others may only go off once they find this one on.
    isOn = value;
    ShowMark(MARK_FADE_SECONDS);
    if (value && grouped) group->SwitchOthersOff(*this, notify);
    if (notify) onValueChanged.Raise(value);
}

void Toggle::ShowMark(float seconds) {
    if (graphic) graphic->CrossFadeAlpha(isOn ? 1 : 0, seconds);
}

WENDRA_COMPONENT(ToggleGroup);

void ToggleGroup::Describe(Description<ToggleGroup>& d) {
    d.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    const auto found =
        std::ranges::find_if(toggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
    return found == toggles.end() ? nullptr : *found;
}

void ToggleGroup::SetAllTogglesOff() {
    // Without this the last toggle would refuse to go off.
    const bool allowed = std::exchange(allowSwitchOff, true);
    // Goes through a copy, since listeners may enable or disable toggles and so change the list.
    for (const Ref<Toggle>& toggle : std::vector(toggles))
        if (toggle) toggle->SetIsOn(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::SwitchOthersOff(const Toggle& kept, bool notify) {
    for (const Ref<Toggle>& toggle : std::vector(toggles))
        if (toggle && toggle != &kept) toggle->Set(false, notify);
}

}
