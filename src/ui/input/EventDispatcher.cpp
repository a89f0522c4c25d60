/*
 * Turns pointer callbacks, button presses and a renderer's becoming visible into typed events,
 * with one listener list for each kind. Presses, releases and clicks pass only while the object is
 * clickable; hovering needs just an unpaused game and a mouse. Subscribing creates the dispatcher,
 * and OnStart later finds the button and renderer it works with.
 */
#include "ui/input/EventDispatcher.h"

#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(EventDispatcher);

EventDispatcher& EventDispatcher::Of(Ref<SceneObject> object) {
    EventDispatcher& dispatcher = *object->GetOrAddComponent<EventDispatcher>();
    // Subscribing or registering a component also revives a dispatcher that had been disabled.
    dispatcher.SetEnabled(true);
    return dispatcher;
}

void EventDispatcher::Reset(Ref<SceneObject> object) {
    // MouseEvent stands for all five mouse lists. The registered components and the clickable
    // state are left alone.
    RemoveEventListeners<MouseEvent>(object);
    RemoveEventListeners<ItemAppearEvent>(object);
}

void EventDispatcher::RegisterClickableItemComponent(Ref<SceneObject> object, Ref<Component> component) {
    std::vector<Ref<Component>>& components = Of(object).clickableItemComponents;
    // Registering does not change the component yet; it follows from the next SetClickable on.
    if (std::ranges::count(components, component) == 0) components.push_back(component);
}

void EventDispatcher::SetClickable(bool value) {
    isClickable = value;
    if (uiButton) uiButton->interactable = value;
    // Loops over a copy, because switching a component may run code that registers another and so
    // invalidates the iteration.
    for (const Ref<Component>& component : std::vector(clickableItemComponents))
        if (component) component->SetEnabled(value);
}

bool EventDispatcher::IsClickable() const {
    return !Game::Paused() && isClickable && (!uiButton || uiButton->IsInteractable());
}

template <class Kind>
void EventDispatcher::RaiseMouseEvent(bool isPressed, bool isStartingPress) {
    // The nested braces fill the bases from the inside out: the sender, then the mouse data, then
    // the kind itself.
    List<Kind>().Raise(Kind{{{sceneObject}, Input::MousePosition(), isPressed, isStartingPress}});
}

void EventDispatcher::NotifyMouseClicked() {
    if (!IsClickable() || !GameObjectExtensions::IsVisibleToPlayer(sceneObject, false)) return;
    RaiseMouseEvent<MouseClickedEvent>(false, true);
    OnUIButtonClicked();
}

void EventDispatcher::OnMouseDown() {
    if (IsClickable()) RaiseMouseEvent<MouseDownEvent>(true, true);
}

// A press need not be followed by a release: none is reported if the object became unclickable or
// the game paused in between.
void EventDispatcher::OnMouseUp() {
    if (IsClickable()) RaiseMouseEvent<MouseUpEvent>(false, true);
}

void EventDispatcher::OnMouseEnter() {
    if (!Game::Paused() && Input::MousePresent()) RaiseMouseEvent<MouseEnterEvent>(false, false);
}

void EventDispatcher::OnMouseExit() {
    if (!Game::Paused() && Input::MousePresent()) RaiseMouseEvent<MouseExitEvent>(false, false);
}

void EventDispatcher::OnStart() {
    uiButton = GetComponent<Button>();
    if (const Ref<Renderer> renderer = GetComponent<Renderer>())
        renderer->visibilityChanged.Add(this, [this](bool visible) {
            if (visible) List<ItemAppearEvent>().Raise({{sceneObject}});
        });
}

void EventDispatcher::HookButton() {
    // Looked up afresh, since a subscription can come before OnStart has set uiButton.
    const Ref<Button> button = GetComponent<Button>();
    if (!button) throw InvalidOperationException("No UI button to add event to");
    // Runs for each subscription to the button; AddUnique keeps one press from being raised
    // several times.
    button->onClick.AddUnique(this, &EventDispatcher::OnUIButtonClicked);
}

void EventDispatcher::OnUIButtonClicked() {
    List<UIButtonPressedEvent>().Raise({{sceneObject}});
}

}
