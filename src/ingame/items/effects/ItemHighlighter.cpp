/*
 * Turns pointer events on an object into changes of its material, tint or sprite. ListenToPointer
 * subscribes once and passes events on to the virtual Pointer calls, which each kind implements
 * with its own look. The sprite kinds also set a look in OnEnable and OnDisable, and there they
 * compare what is shown now with the resting look to decide whether it may be replaced.
 */
#include "ingame/items/effects/ItemHighlighter.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {

void ItemHighlighter::ListenToPointer() {
    EventDispatcher::RegisterClickableItemComponent(sceneObject, this);
    // The subscriptions stay in place while the highlighter is disabled, so each handler checks
    // Enabled when its event arrives. Only the enter event passes on whether the button is already
    // held, for a pointer that is dragged onto the object.
    EventDispatcher::AddEventListener<MouseEnterEvent>(sceneObject, this, [this](const MouseEvent& e) {
        if (Enabled()) PointerEntered(e.isPressed);
    });
    EventDispatcher::AddEventListener<MouseExitEvent>(sceneObject, this, [this] {
        if (Enabled()) PointerLeft();
    });
    EventDispatcher::AddEventListener<MouseDownEvent>(sceneObject, this, [this] {
        if (Enabled()) PointerPressed();
    });
    EventDispatcher::AddEventListener<MouseUpEvent>(sceneObject, this, [this] {
        if (Enabled()) PointerReleased();
    });
}

WENDRA_COMPONENT(MeshItemHighlighter);

void MeshItemHighlighter::Describe(Description<MeshItemHighlighter>& d) {
    d.Field("baseMaterial", &MeshItemHighlighter::baseMaterial);
    d.Field("highlightMaterial", &MeshItemHighlighter::highlightMaterial);
}

void MeshItemHighlighter::PointerEntered(bool) {
    // The renderer is looked up at each event, and an object without one is simply left as it is.
    if (const Ref<MeshRenderer> mesh = GetComponent<MeshRenderer>()) mesh->SetSharedMaterial(highlightMaterial);
}

void MeshItemHighlighter::PointerLeft() {
    if (const Ref<MeshRenderer> mesh = GetComponent<MeshRenderer>()) mesh->SetSharedMaterial(baseMaterial);
}

WENDRA_COMPONENT(SpriteColorHighlighter);

void SpriteColorHighlighter::Describe(Description<SpriteColorHighlighter>& d) {
    d.Field("baseColor", &SpriteColorHighlighter::baseColor);
    d.Field("highlightColor", &SpriteColorHighlighter::highlightColor);
    d.Field("disabledColor", &SpriteColorHighlighter::disabledColor);
    d.Field("pressedColor", &SpriteColorHighlighter::pressedColor);
    d.Field("useChildRenderers", &SpriteColorHighlighter::useChildRenderers);
    d.Field("ignoredRenderers", &SpriteColorHighlighter::ignoredRenderers);
}

void SpriteColorHighlighter::OnCreate() {
    // The list is gathered once, so renderers added to the object later are not tinted unless they
    // are put into it.
    if (useChildRenderers) {
        renderers = GetComponentsInChildren<SpriteRenderer>();
        std::erase_if(renderers, [this](Ref<SpriteRenderer> renderer) {
            // The renderer's object name is searched for in the text, not the other way round:
            // "ShadowGlow" leaves out objects named "Shadow" and "Glow", but also one named
            // "Shad".
            return !ignoredRenderers.empty() && Text::Contains(ignoredRenderers, renderer->sceneObject->name);
        });
    } else {
        renderers = GetComponents<SpriteRenderer>();
    }
    ListenToPointer();
}

void SpriteColorHighlighter::OnEnable() {
    // The adopted colour is kept in baseColor, so later enables reuse it as long as it is not
    // transparent itself. It has to be read before the next line overwrites the renderers.
    if (baseColor.a <= 0 && !renderers.empty()) baseColor = renderers.front()->color;
    SetSpriteColors(baseColor);
}

void SpriteColorHighlighter::OnDisable() {
    // Judged by the first renderer alone and by an exact match. An object that still shows its
    // highlight, its pressed look or a tint set from elsewhere through SetSpriteColors is not at
    // rest and keeps that colour.
    const bool atRest = !renderers.empty() && renderers.front() && renderers.front()->color == baseColor;
    if (disabledColor.a <= 0 && atRest) SetSpriteColors(disabledColor);
}

void SpriteColorHighlighter::SetSpriteColors(Color color) {
    for (const Ref<SpriteRenderer>& renderer : renderers)
        if (renderer) renderer->color = color;
}

void SpriteColorHighlighter::PointerEntered(bool pressed) {
    // The pressed look wins when the pointer arrives with the button held. Without one, a held
    // button gets the highlight like any other, and if that is transparent too the colour stays
    // unchanged.
    if (pressed && HasPressedLook())
        SetSpriteColors(pressedColor);
    else if (highlightColor.a > 0)
        SetSpriteColors(highlightColor);
}

void SpriteColorHighlighter::PointerPressed() {
    if (HasPressedLook()) SetSpriteColors(pressedColor);
}

void SpriteColorHighlighter::PointerReleased() {
    if (HasPressedLook()) SetSpriteColors(highlightColor);
}

WENDRA_COMPONENT(SpriteItemHighlighter);

void SpriteItemHighlighter::Describe(Description<SpriteItemHighlighter>& d) {
    d.Field("baseSprite", &SpriteItemHighlighter::baseSprite);
    d.Field("highlightSprite", &SpriteItemHighlighter::highlightSprite);
    d.Field("pressedSprite", &SpriteItemHighlighter::pressedSprite);
    d.Field("disabledSprite", &SpriteItemHighlighter::disabledSprite);
    d.Field("alwaysChangeToDisabled", &SpriteItemHighlighter::alwaysChangeToDisabled);
}

void SpriteItemHighlighter::OnCreate() {
    // Both checks come before the subscription, so a wrongly set up object fails at creation and
    // never receives pointer events.
    if (!baseSprite) throw InvalidOperationException("No baseSprite in " + sceneObject->name);
    if (!highlightSprite) throw InvalidOperationException("No highlightSprite in " + sceneObject->name);
    spriteRenderer = GetComponent<SpriteRenderer>();
    ListenToPointer();
}

void SpriteItemHighlighter::OnDisable() {
    // An object disabled while highlighted or pressed keeps that sprite, unless
    // alwaysChangeToDisabled is set. Without a disabledSprite, Show does nothing and the present
    // sprite stays in either case.
    if (spriteRenderer && (alwaysChangeToDisabled || spriteRenderer->sprite == baseSprite)) Show(disabledSprite);
}

void SpriteItemHighlighter::Show(const std::shared_ptr<Sprite>& sprite) {
    if (spriteRenderer && sprite) spriteRenderer->sprite = sprite;
}

void SpriteItemHighlighter::SetMonitorMouseEvents(bool value) {
    monitorMouseEvents = value;
    // Switching monitoring off replaces whatever sprite is shown, highlighted or not. Switching it
    // on shows nothing new until the next pointer event.
    if (!value) Show(Enabled() ? baseSprite : disabledSprite);
}

void SpriteItemHighlighter::PointerEntered(bool pressed) {
    // Without a pressedSprite, a pointer that enters with the button held gets the highlight.
    if (monitorMouseEvents) Show(pressed && pressedSprite ? pressedSprite : highlightSprite);
}

void SpriteItemHighlighter::PointerLeft() {
    if (monitorMouseEvents) Show(baseSprite);
}

void SpriteItemHighlighter::PointerPressed() {
    if (monitorMouseEvents) Show(pressedSprite);
}

void SpriteItemHighlighter::PointerReleased() {
    // Only a pressed look goes back to the highlight, so a sprite that was changed in the meantime
    // is not overwritten by the release.
    if (monitorMouseEvents && spriteRenderer->sprite == pressedSprite) Show(highlightSprite);
}

}
