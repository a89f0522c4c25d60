#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/input/PointerEvent.h"

#include <memory>

namespace WendraGame {

struct Sprite;

/// The tint of a widget's graphic in each state.
struct StateColors {
    Color normal;
    Color highlighted{0.95f, 0.95f, 0.97f, 1};
    Color pressed{0.84f, 0.84f, 0.88f, 1};
    Color disabled{0.82f, 0.82f, 0.85f, 0.55f};
    float fadeDuration = 0.08f;

    static void Describe(Description<StateColors>& d);
};

/// Sprites that replace the one of a widget's image in a state; any may be missing.
struct StateSprites {
    std::shared_ptr<Sprite> highlighted;
    std::shared_ptr<Sprite> pressed;
    std::shared_ptr<Sprite> disabled;

    static void Describe(Description<StateSprites>& d);
};

/// The base of every widget: it shows hover, press and disablement, and can be reached with the arrow keys.
class Selectable : public Component, public HoverHandler, public PressHandler, public SelectionHandler {
public:
    bool interactable = true;
    /// What shows the state; the graphic on the same object unless another is named.
    Ref<Graphic> targetGraphic;
    StateColors colors;
    StateSprites sprites;
    /// How large it is drawn while pressed.
    float pressedScale = 1;
    /// Whether it takes the keyboard when pressed, and can be navigated to.
    bool navigable = true;
    /// Set before OnCreate.
    Ref<RectTransform> rectTransform;

    static void Describe(Description<Selectable>& d);

    /// Each frame: lets Tab bring the keyboard to a screen where no usable widget has it.
    static void SelectFirstOnTab();

    /// Its own switch, and those of the canvas groups above it.
    bool IsInteractable() const;
    /// For events in files; code sets the field.
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed; }
    bool IsSelected() const;
    void Select();

    /// The nearest usable widget in that direction of the screen.
    Ref<Selectable> FindSelectable(Vec2 direction) const;
    Ref<Selectable> FindSelectableAbove() const { return FindSelectable({0, 1}); }
    Ref<Selectable> FindSelectableBelow() const { return FindSelectable({0, -1}); }

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnSelect() override;
    bool OnKeys() override;
    void OnMove(Vec2 direction) override;

protected:
    /// Enabled, active and interactable.
    bool IsUsable() const { return IsActiveAndEnabled() && IsInteractable(); }

    void OnWired() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    State CurrentState() const;
    void ShowState(State state, bool atOnce);

    bool hovered = false;
    bool pressed = false;
    std::optional<Color> shownTint;
    bool swappedSprite = false;
};

}
