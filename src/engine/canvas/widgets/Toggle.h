#pragma once

#include "engine/canvas/widgets/Selectable.h"

namespace WendraGame {

class ToggleGroup;

/// A check box, or in a group a radio button.
class Toggle : public Selectable, public ClickHandler {
public:
    /// Shown while it is on.
    Ref<Graphic> graphic;
    /// Raised at once by a change, also one made from code.
    Event<bool> onValueChanged;

    static void Describe(Description<Toggle>& d);

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Ref<ToggleGroup> Group() const { return group; }
    void SetGroup(Ref<ToggleGroup> value);

    void OnPointerClick(PointerEvent& event) override { OnSubmit(); }
    void OnSubmit() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Brings `graphic` in line with the state, over that many seconds.
    virtual void ShowMark(float seconds);

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void JoinGroup();
    void LeaveGroup();

    bool isOn = false;
    Ref<ToggleGroup> group;
};

/// Keeps at most one of its active toggles on.
class ToggleGroup final : public Component {
public:
    /// Whether the toggle that is on may be switched off, leaving none.
    bool allowSwitchOff = false;

    static void Describe(Description<ToggleGroup>& d);

    /// Empty when none is on.
    Ref<Toggle> ActiveToggle() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;

    void SwitchOthersOff(const Toggle& kept, bool notify);

    std::vector<Ref<Toggle>> toggles;
};

}
