#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/canvas/PointerFilter.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class Button;
class ParticleSystem;
struct Sprite;

/// A button among the sprites of a scene. A click calls OnClick on every component of its object that has it.
class SpriteButton : public Component {
public:
    struct StateSprites {
        static void Describe(Description<StateSprites>& d);

        /// Where one is missing, the sprite stays as it is.
        std::shared_ptr<Sprite> normal, highlighted, selected;
    };

    static void Describe(Description<SpriteButton>& d);

    /// Also fits the object's box collider to it.
    void SetSprite(std::shared_ptr<Sprite> sprite);

    /// A click flips `toggled`.
    bool checkable = false;
    bool toggled = false;
    StateSprites normalSprites, toggledSprites;

private:
    void OnCreate() override;
    void OnUpdate() override;
    const StateSprites& Sprites() const { return checkable && toggled ? toggledSprites : normalSprites; }

    bool old_toggled = false;
};

/// Any object with a collider, whose click calls OnClick on its components.
class ClickableObject : public Component {
public:
    static void Describe(Description<ClickableObject>& d);

    bool Disabled() const;
    void SetDisabled(bool value);

private:
    void OnStart() override;

    bool disabled = false;
};

/// Plays the click of the user interface: as soon as the widget on its object is pressed, or when told to.
class ClickSound : public Component, public PressHandler {
public:
    static void Describe(Description<ClickSound>& d);

    void PlayClickSound();
    void OnPointerDown(PointerEvent&) override;
};

class MouseEventSounds : public Component {
public:
    static void Describe(Description<MouseEventSounds>& d);

    AudioClipPtr mouseDownSound, mouseUpSound, mouseDownUpSound, mouseEnterSound, mouseExitSound;

private:
    void OnCreate() override;
    template <class Kind>
    void PlayOn(const AudioClipPtr& clip);
};

/// A marker that floats over a surface, and bursts when it is put out.
class ClickHighlighter : public Component {
public:
    static void Describe(Description<ClickHighlighter>& d);

    void SetHighlightColor(Color color);
    bool Highlighting() const;
    void SetHighlighting(bool value);
    void DoHighlightingEffect();
    void SetHighlightOffset(Vec3 offset, Vec3 offsetNormal);

private:
    Ref<ParticleSystem> effectPrefab;
    Color highlightColor;
};

class DeactivateObjectWhenClicked : public Component {
public:
    static void Describe(Description<DeactivateObjectWhenClicked>& d);

    Ref<SceneObject> objectToDeactivate;

private:
    void OnStart() override;
};

/// Lets a button answer Escape, whether or not it is interactable.
class ClickOnEsc : public Component {
public:
    static void Describe(Description<ClickOnEsc>& d);

private:
    void OnEnable() override;
    void OnDisable() override;
    bool OnEscPressed();

    /// The one on the same object unless another is named.
    Ref<Button> button;
    bool playClickSound = true;
};

/// Closes a pop-up: on Escape if its file binds something to that, and when a button tells it to.
class CloseOnClick : public Component {
public:
    static void Describe(Description<CloseOnClick>& d);

    void DestroyOnClick(Ref<SceneObject> object);
    void DestroySelf() { DestroyOnClick(sceneObject); }

    Event<> onEscPressedEvent;

private:
    void OnEnable() override;
    void OnDisable() override;
    bool OnEscPressed();
};

/// Destroys its object at a click that both begins and ends outside it.
class ClickedOutsideGuiDestroy : public Component, public HoverHandler {
public:
    void OnPointerEnter(PointerEvent&) override { mouseOn = true; }
    void OnPointerExit(PointerEvent&) override { mouseOn = false; }

private:
    void OnUpdate() override;

    bool mouseOn = false;
    /// The click that opened the object began before it was there, and must not close it.
    bool wasMouseOnWhenClicked = true;
};

/// Takes the pointer only inside the circle as wide as its rectangle.
class CircleButton : public Component, public PointerFilter {
public:
    bool AcceptsPointer(Vec2 screenPoint) override;
};

/// Takes the pointer only on the lines of its label.
class RichTextRaycastFilter : public Component, public PointerFilter {
public:
    bool AcceptsPointer(Vec2 screenPoint) override;
};

class PreventRayCast : public Component, public PointerFilter {
public:
    bool AcceptsPointer(Vec2) override { return false; }
};

}
