#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/scene/Event.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

class Button;

struct BaseEvent {
    Ref<SceneObject> sender;
};

struct MouseEvent : BaseEvent {
    /// In screen pixels.
    Vec2 position;
    bool isPressed = false;
    bool isStartingPress = false;
};

// Each kind names one of a dispatcher's lists. MouseEvent itself names the first five.
struct MouseDownEvent : MouseEvent {};
struct MouseUpEvent : MouseEvent {};
struct MouseClickedEvent : MouseEvent {};
struct MouseEnterEvent : MouseEvent {};
struct MouseExitEvent : MouseEvent {};
struct ItemAppearEvent : BaseEvent {};
struct UIButtonPressedEvent : BaseEvent {};

/// The hub through which a scene object's touches reach the game, and the object's clickability switch. Nothing
/// passes while the game is paused. It is added by the first subscription.
class EventDispatcher : public Component, public MouseHandler {
public:
    /// `method` takes the event, one of its bases, or nothing. UIButtonPressedEvent needs a button on the object.
    template <class Kind, class Receiver, class Method>
    static void AddEventListener(Ref<SceneObject> object, Receiver* receiver, Method method) {
        EventDispatcher& dispatcher = Of(object);
        if constexpr (std::same_as<Kind, UIButtonPressedEvent>) dispatcher.HookButton();
        dispatcher.ForEachList<Kind>([&](auto& list) { list.Add(receiver, method); });
    }

    template <class Kind, class Method>
    static void RemoveEventListener(Ref<SceneObject> object, const Object* receiver, Method method) {
        if (const auto dispatcher = object->GetComponent<EventDispatcher>())
            dispatcher->ForEachList<Kind>([&](auto& list) { list.Remove(receiver, method); });
    }

    template <class Kind>
    static void RemoveEventListeners(Ref<SceneObject> object) {
        if (const auto dispatcher = object->GetComponent<EventDispatcher>())
            dispatcher->ForEachList<Kind>([](auto& list) { list.Clear(); });
    }

    template <class Kind>
    static bool ExistsEventListener(Ref<SceneObject> object) {
        bool exists = false;
        if (const auto dispatcher = object->GetComponent<EventDispatcher>())
            dispatcher->ForEachList<Kind>([&](auto& list) { exists |= list.HasListeners(); });
        return exists;
    }

    /// Removes every listener but those of the button.
    static void Reset(Ref<SceneObject> object);
    /// The component is then switched on and off with the object's clickability.
    static void RegisterClickableItemComponent(Ref<SceneObject> object, Ref<Component> component);

    void RemoveAll() { Reset(sceneObject); }
    void SetClickable(bool value);
    bool IsClickable() const;
    /// Delivers a click as if the child had made it, provided that the object is clickable and can be seen.
    void NotifyMouseClicked();

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseClick() override { NotifyMouseClicked(); }
    void OnMouseEnter() override;
    void OnMouseExit() override;

private:
    static EventDispatcher& Of(Ref<SceneObject> object);

    template <class Kind, class Action>
    void ForEachList(Action action) {
        if constexpr (std::same_as<Kind, MouseEvent>) {
            action(List<MouseDownEvent>());
            action(List<MouseUpEvent>());
            action(List<MouseClickedEvent>());
            action(List<MouseEnterEvent>());
            action(List<MouseExitEvent>());
        } else {
            action(List<Kind>());
        }
    }

    template <class Kind>
    Event<const Kind&>& List() {
        return std::get<Event<const Kind&>>(lists);
    }

    template <class Kind>
    void RaiseMouseEvent(bool isPressed, bool isStartingPress);

    void OnStart() override;
    void HookButton();
    void OnUIButtonClicked();

    std::tuple<Event<const MouseDownEvent&>, Event<const MouseUpEvent&>, Event<const MouseClickedEvent&>,
               Event<const MouseEnterEvent&>, Event<const MouseExitEvent&>, Event<const ItemAppearEvent&>,
               Event<const UIButtonPressedEvent&>>
        lists;
    std::vector<Ref<Component>> clickableItemComponents;
    Ref<Button> uiButton;
    bool isClickable = true;
};

}
