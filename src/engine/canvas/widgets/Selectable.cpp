/*
 * Keeps the hover, press and selection behaviour that widgets share. Pointer events only set
 * flags; once a frame OnLateUpdate derives a single state from them and fades the tint, swaps the
 * sprite and scales the widget to match. Selection itself is held by EventSystem, which is asked
 * each time. Keyboard navigation searches all selectable widgets and skips those that are
 * disabled, not navigable or covered.
 */
#include "engine/canvas/widgets/Selectable.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

/// How fast the pressed look comes and goes, in scale a second.
constexpr float PRESS_SPEED = 1.2f;

Vec2 ScreenCenter(const RectTransform& rect) {
    return rect.LocalToScreen(rect.LocalRect().Center());
}

/// Whether the pointer could not get at it: it is under a dialog's backdrop, or on a canvas that takes no input.
bool IsCovered(const Selectable& widget) {
    // One that is scrolled out of view counts as being where its scroll view is.
    const Ref<ScrollView> view = widget.GetComponentInParent<ScrollView>();
    const RectTransform& visible = view ? *view->viewport : *widget.rectTransform;
    const std::vector<PointerHit> hits = EventSystem::RaycastAll(ScreenCenter(visible));
    // Tests one point only, and the first hit decides. A hit on a child of the widget does not
    // cover it, while no hit at all counts as covered.
    return hits.empty() || !hits.front().object->IsWithin(view ? view->sceneObject : widget.sceneObject);
}

bool IsReachable(const Selectable& widget) {
    // The raycast comes last, so that it is spent only on widgets that pass the cheap tests.
    return widget.IsActiveAndEnabled() && widget.navigable && widget.IsInteractable() && !IsCovered(widget);
}

}

void StateColors::Describe(Description<StateColors>& d) {
    d.Field("normal", &StateColors::normal);
    d.Field("highlighted", &StateColors::highlighted);
    d.Field("pressed", &StateColors::pressed);
    d.Field("disabled", &StateColors::disabled);
    d.Field("fadeDuration", &StateColors::fadeDuration);
}

void StateSprites::Describe(Description<StateSprites>& d) {
    d.Field("highlighted", &StateSprites::highlighted);
    d.Field("pressed", &StateSprites::pressed);
    d.Field("disabled", &StateSprites::disabled);
}

WENDRA_COMPONENT(Selectable);

void Selectable::Describe(Description<Selectable>& d) {
    d.Requires<RectTransform>();
    d.Field("interactable", &Selectable::interactable);
    d.Field("targetGraphic", &Selectable::targetGraphic);
    d.Field("colors", &Selectable::colors);
    d.Field("sprites", &Selectable::sprites);
    d.Field("pressedScale", &Selectable::pressedScale);
    d.Field("navigable", &Selectable::navigable);
    d.Operation("Select", &Selectable::Select);
    d.Operation("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::OnWired() {
    rectTransform = sceneObject->GetOrAddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // With no tint remembered, the next late update applies the current one at once instead of
    // fading to it.
    shownTint.reset();
}

void Selectable::OnDisable() {
    // The flags are cleared so that the widget does not come back looking hovered or pressed.
    hovered = pressed = false;
    if (rectTransform) rectTransform->drawScale = 1;
    ShowState(State::Normal, true);
    if (IsSelected()) EventSystem::SetSelected({});
}

void Selectable::OnLateUpdate() {
    const State state = CurrentState();
    ShowState(state, !shownTint);
    // Unscaled time keeps this moving when game time is slowed or stopped. A `pressedScale` of
    // 0.94 would be reached in 0.06 / 1.2 = 0.05 seconds.
    rectTransform->drawScale = Math::MoveTowards(rectTransform->drawScale, state == State::Pressed ? pressedScale : 1,
                                                 PRESS_SPEED * Time::unscaledDeltaTime);
}

Selectable::State Selectable::CurrentState() const {
    // The order is the precedence: a disabled widget never looks pressed, and a pressed one stays
    // so when the pointer leaves it.
    if (!IsInteractable()) return State::Disabled;
    if (pressed) return State::Pressed;
    return hovered ? State::Highlighted : State::Normal;
}

void Selectable::ShowState(State state, bool atOnce) {
    if (!targetGraphic) return;
    const int index = static_cast<int>(state);
    // Indexed by the state's number, so this list and the sprites below must keep the order of the
    // State enum.
    const Color tint = std::array{colors.normal, colors.highlighted, colors.pressed, colors.disabled}[index];
    // Only a change is applied, so that a fade started by the game is left alone.
    if (shownTint != tint) targetGraphic->CrossFadeColor(tint, atOnce ? 0 : colors.fadeDuration);
    shownTint = tint;

    const std::shared_ptr<Sprite> sprite =
        std::array{std::shared_ptr<Sprite>(), sprites.highlighted, sprites.pressed, sprites.disabled}[index];
    // Normal has no sprite, so going back to it clears the override once. After that, or if this
    // widget never swapped one, an override set elsewhere is left alone.
    if (!sprite && !swappedSprite) return;
    if (const Ref<Image> image = targetGraphic.As<Image>()) image->overrideSprite = sprite;
    swappedSprite = sprite != nullptr;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(*sceneObject).interactable;
}

bool Selectable::IsSelected() const {
    return EventSystem::Selected() == sceneObject;
}

void Selectable::Select() {
    EventSystem::SetSelected(sceneObject);
}

Ref<Selectable> Selectable::FindSelectable(Vec2 direction) const {
    const Rect box = rectTransform->LocalRect();
    // The middle of the side that faces `direction`: for (0, 1), that of the top edge.
    const Vec2 edge = rectTransform->LocalToScreen(box.Center() + direction * box.Size() / 2.0f);
    Ref<Selectable> best;
    float bestScore = 0;
    for (const Ref<Selectable>& candidate : FindComponents<Selectable>()) {
        const Vec2 way = ScreenCenter(*candidate->rectTransform) - edge;
        // Favours what is near and straight ahead: 100 units ahead scores 100 / 10000 = 0.01,
        // while 100 ahead and 100 aside scores 100 / 20000 = 0.005. The lower bound of 1 avoids
        // dividing by zero.
        const float score = glm::dot(direction, way) / std::max(Math::SqrMagnitude(way), 1.0f);
        // Starting from a best of 0 rules out whatever lies behind or exactly sideways.
        // Reachability is tested last because it may cast a ray.
        if (candidate == this || score <= bestScore || !IsReachable(*candidate)) continue;
        best = candidate;
        bestScore = score;
    }
    return best;
}

void Selectable::SelectFirstOnTab() {
    if (!Input::GetKeyDown(KeyCode::Tab)) return;
    const Ref<SceneObject> selected = EventSystem::Selected();
    const Ref<Selectable> current = selected ? selected->GetComponent<Selectable>() : nullptr;
    // A selected widget that is still reachable keeps the selection; one that is covered or
    // disabled counts as none.
    if (current && IsReachable(*current)) return;
    for (const Ref<Selectable>& candidate : FindComponents<Selectable>())
        if (IsReachable(*candidate)) return candidate->Select();
}

void Selectable::OnPointerEnter(PointerEvent&) {
    hovered = true;
}

void Selectable::OnPointerExit(PointerEvent&) {
    hovered = false;
}

void Selectable::OnPointerDown(PointerEvent&) {
    // Set before Select, because OnSelect looks at it and must not scroll the content away under
    // the pointer.
    pressed = true;
    if (navigable && IsInteractable()) Select();
}

void Selectable::OnPointerUp(PointerEvent&) {
    pressed = false;
}

void Selectable::OnSelect() {
    if (pressed) return;
    const Ref<ScrollView> view = GetComponentInParent<ScrollView>();
    // Only widgets inside the content can be scrolled into view, not others that belong to the
    // scroll view, such as its scroll bars.
    if (view && view->content && sceneObject->IsWithin(view->content->sceneObject)) view->Reveal(*rectTransform);
}

/// A widget that a dialog has covered since it was selected must not be worked from the keyboard.
bool Selectable::OnKeys() {
    // Without keystrokes the raycast in IsCovered is skipped.
    return !Input::Keystrokes().empty() && IsCovered(*this);
}

void Selectable::OnMove(Vec2 direction) {
    // With nothing in that direction, the selection stays where it is.
    if (const Ref<Selectable> next = FindSelectable(direction)) next->Select();
}

}
