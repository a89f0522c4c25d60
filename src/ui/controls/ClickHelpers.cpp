/*
 * Small components that let scene objects and widgets answer to clicks, hovering and the escape
 * key. Those for scene objects add listeners through EventDispatcher when they are created or
 * started, and the two buttons among them pass a click on as the object's "OnClick" operation.
 * Those for the escape key are subscribed to GInput only while enabled. The rest play sounds, show
 * a highlight, close a panel after a click outside it, or narrow the area where a pointer counts.
 */
#include "ui/controls/ClickHelpers.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GInput.h"

namespace WendraGame {

WENDRA_COMPONENT(SpriteButton);
WENDRA_COMPONENT(ClickableObject);
WENDRA_COMPONENT(ClickSound);
WENDRA_COMPONENT(MouseEventSounds);
WENDRA_COMPONENT(ClickHighlighter);
WENDRA_COMPONENT(DeactivateObjectWhenClicked);
WENDRA_COMPONENT(ClickOnEsc);
WENDRA_COMPONENT(CloseOnClick);
WENDRA_COMPONENT(ClickedOutsideGuiDestroy);
WENDRA_COMPONENT(CircleButton);
WENDRA_COMPONENT(RichTextRaycastFilter);
WENDRA_COMPONENT(PreventRayCast);

void SpriteButton::StateSprites::Describe(Description<StateSprites>& d) {
    d.Field("normal", &StateSprites::normal);
    d.Field("highlighted", &StateSprites::highlighted);
    d.Field("selected", &StateSprites::selected);
}

void SpriteButton::Describe(Description<SpriteButton>& d) {
    d.Field("checkable", &SpriteButton::checkable);
    d.Field("toggled", &SpriteButton::toggled);
    d.Field("normalSprites", &SpriteButton::normalSprites);
    d.Field("toggledSprites", &SpriteButton::toggledSprites);
}

void SpriteButton::OnCreate() {
    // The sprites are looked up at each event, not once here, so that a later change to the
    // button's state is followed.
    EventDispatcher::AddEventListener<MouseEnterEvent>(sceneObject, this, [this] { SetSprite(Sprites().highlighted); });
    EventDispatcher::AddEventListener<MouseExitEvent>(sceneObject, this, [this] { SetSprite(Sprites().normal); });
    EventDispatcher::AddEventListener<MouseDownEvent>(sceneObject, this, [this] { SetSprite(Sprites().selected); });
    EventDispatcher::AddEventListener<MouseUpEvent>(sceneObject, this, [this] { SetSprite(Sprites().normal); });
    EventDispatcher::AddEventListener<MouseClickedEvent>(sceneObject, this, [this] {
        // Flips only a checkable button: with checkable true, false becomes true and true false;
        // with checkable false, the value stays. It comes before the operation, so that handlers
        // see the new state.
        toggled ^= checkable;
        CallOperation(sceneObject, "OnClick");
    });
    SetSprite(Sprites().normal);
}

void SpriteButton::SetSprite(std::shared_ptr<Sprite> sprite) {
    // A state without a sprite keeps the picture that is showing, so a button can do with the
    // normal one alone.
    if (!sprite) return;
    SpriteRenderer& renderer = *GetComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    // The collider follows the picture, or the clickable area would keep the size of the previous
    // sprite.
    if (const auto box = GetComponent<BoxCollider2D>()) box->size = renderer.ShownSize();
}

void SpriteButton::OnUpdate() {
    // Stores the new value and compares it with the one from the last update. This also catches a
    // toggle set by other code, and changes the sprite once for each change seen.
    if (std::exchange(old_toggled, toggled) != toggled) SetSprite(Sprites().normal);
}

void ClickableObject::Describe(Description<ClickableObject>& d) {
    d.Field("disabled", &ClickableObject::disabled);
}

bool ClickableObject::Disabled() const {
    const auto dispatcher = GetComponent<EventDispatcher>();
    // Where there is a dispatcher, its state counts, even if it was switched without SetDisabled.
    // The field speaks only for an object that has none.
    return dispatcher ? !dispatcher->Enabled() : disabled;
}

void ClickableObject::SetDisabled(bool value) {
    disabled = value;
    if (const auto dispatcher = GetComponent<EventDispatcher>()) dispatcher->SetEnabled(!value);
}

void ClickableObject::OnStart() {
    EventDispatcher::AddEventListener<MouseClickedEvent>(sceneObject, this,
                                                         [this] { CallOperation(sceneObject, "OnClick"); });
    // Carries the field's starting value over to the dispatcher, which Disabled() goes by.
    SetDisabled(disabled);
}

void ClickSound::Describe(Description<ClickSound>& d) {
    d.Operation("PlayClickSound", &ClickSound::PlayClickSound);
}

void ClickSound::PlayClickSound() {
    if (SoundEngine::HasInstance()) SoundEngine::Instance()->PlayClickEffect();
}

void ClickSound::OnPointerDown(PointerEvent&) {
    // An object without a widget, or with one that is not interactable, stays silent.
    if (const auto widget = GetComponent<Selectable>(); widget && widget->IsInteractable()) PlayClickSound();
}

void MouseEventSounds::Describe(Description<MouseEventSounds>& d) {
    d.Field("mouseDownSound", &MouseEventSounds::mouseDownSound);
    d.Field("mouseUpSound", &MouseEventSounds::mouseUpSound);
    d.Field("mouseDownUpSound", &MouseEventSounds::mouseDownUpSound);
    d.Field("mouseEnterSound", &MouseEventSounds::mouseEnterSound);
    d.Field("mouseExitSound", &MouseEventSounds::mouseExitSound);
}

template <class Kind>
void MouseEventSounds::PlayOn(const AudioClipPtr& clip) {
    // The clip is captured by reference, so that a sound assigned later is the one played. PlayOn
    // must therefore be given a field of this component, never a temporary. Enabled() is asked at
    // each event, as the listener stays attached while the component is disabled.
    EventDispatcher::AddEventListener<Kind>(sceneObject, this, [this, &clip] {
        if (clip && Enabled()) SoundEngine::Instance()->Play(clip);
    });
}

void MouseEventSounds::OnCreate() {
    PlayOn<MouseClickedEvent>(mouseDownUpSound);
    PlayOn<MouseDownEvent>(mouseDownSound);
    PlayOn<MouseUpEvent>(mouseUpSound);
    PlayOn<MouseEnterEvent>(mouseEnterSound);
    PlayOn<MouseExitEvent>(mouseExitSound);
}

void ClickHighlighter::Describe(Description<ClickHighlighter>& d) {
    d.Field("effectPrefab", &ClickHighlighter::effectPrefab);
    d.Field("highlightColor", &ClickHighlighter::highlightColor);
}

void ClickHighlighter::SetHighlightColor(Color color) {
    // The field keeps the colour as well, because the particle effect takes its own from there.
    GetComponent<Renderer>()->color = highlightColor = color;
}

bool ClickHighlighter::Highlighting() const {
    return GetComponent<Renderer>()->Enabled();
}

void ClickHighlighter::SetHighlighting(bool value) {
    // The effect belongs to the change from on to off, so it has to come before the renderer is
    // switched: Highlighting() reads that same renderer. The parent is needed as the place for the
    // clone.
    if (!value && Highlighting() && sceneObject->ActiveSelf() && sceneObject->Parent()) DoHighlightingEffect();
    GetComponent<Renderer>()->SetEnabled(value);
}

void ClickHighlighter::DoHighlightingEffect() {
    if (!effectPrefab) return;
    // Placed beside this object, not under it, so that the effect can play on when this object is
    // hidden.
    const Ref<ParticleSystem> effect = Clone(effectPrefab, sceneObject->Parent());
    effect->transform->SetLocalPosition(transform->LocalPosition());
    effect->transform->SetRotation(transform->Rotation());
    effect->startColor = highlightColor;
    effect->Play();
    // The clone is removed after one particle lifetime; with a lifetime of 0.5 it goes after 0.5
    // seconds.
    Destroy(effect->sceneObject, effect->startLifetime.Constant());
}

void ClickHighlighter::SetHighlightOffset(Vec3 offset, Vec3 offsetNormal) {
    constexpr float CLEARANCE = 0.025f;
    transform->SetRotation(Math::LookRotation(-offsetNormal));
    transform->SetLocalPosition(offset);
    // Normalised so that the clearance does not depend on the normal's length: (0, 0, 2) gives a
    // step of (0, 0, 0.025).
    transform->Translate(Math::Normalized(offsetNormal) * CLEARANCE);
}

void DeactivateObjectWhenClicked::Describe(Description<DeactivateObjectWhenClicked>& d) {
    d.Field("objectToDeactivate", &DeactivateObjectWhenClicked::objectToDeactivate);
}

void DeactivateObjectWhenClicked::OnStart() {
    EventDispatcher::AddEventListener<MouseClickedEvent>(sceneObject, this, [this] {
        // Looked up at the click, so an object that was never set or is gone by then is passed
        // over.
        if (objectToDeactivate) objectToDeactivate->SetActive(false);
    });
}

void ClickOnEsc::Describe(Description<ClickOnEsc>& d) {
    d.Field("button", &ClickOnEsc::button);
    d.Field("playClickSound", &ClickOnEsc::playClickSound);
}

void ClickOnEsc::OnEnable() {
    // A button chosen in the description is kept; otherwise the one on this object is used.
    // OnEscPressed relies on one of the two being there.
    if (!button) button = GetComponent<Button>();
    GInput::OnEscapePressedEvent.Add(this, &ClickOnEsc::OnEscPressed);
}

void ClickOnEsc::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
}

bool ClickOnEsc::OnEscPressed() {
    Log::Info("ClickOnEsc");
    if (playClickSound) SoundEngine::Instance()->PlayClickEffect();
    button->onClick.Raise();
    return true;
}

void CloseOnClick::Describe(Description<CloseOnClick>& d) {
    d.Field("onEscPressedEvent", &CloseOnClick::onEscPressedEvent);
    d.Operation("DestroyOnClick", &CloseOnClick::DestroyOnClick);
    d.Operation("DestroySelf", &CloseOnClick::DestroySelf);
}

void CloseOnClick::DestroyOnClick(Ref<SceneObject> object) {
    Destroy(object);
}

void CloseOnClick::OnEnable() {
    GInput::OnEscapePressedEvent.Add(this, &CloseOnClick::OnEscPressed);
}

void CloseOnClick::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
}

bool CloseOnClick::OnEscPressed() {
    // With nothing bound the press is reported as not used; otherwise the bound calls run and it
    // is reported as used.
    if (onEscPressedEvent.boundCalls.empty()) return false;
    onEscPressedEvent.Raise();
    return true;
}

void ClickedOutsideGuiDestroy::OnUpdate() {
    // Both the press and the release must be outside. A drag that begins on the panel and ends
    // beside it leaves the panel open. The press is noted first, so that a press and release
    // within one frame are judged together.
    if (Input::GetMouseButtonDown(0)) wasMouseOnWhenClicked = mouseOn;
    if (!mouseOn && !wasMouseOnWhenClicked && Input::GetMouseButtonUp(0)) Destroy(sceneObject);
}

bool CircleButton::AcceptsPointer(Vec2 screenPoint) {
    const RectTransform& rect = *GetComponent<RectTransform>();
    // The radius comes from the width alone. With a width of 100, a point 40 across and 30 up from
    // the centre is exactly 50 away and counts, while the corner at 50 and 50 is about 70.7 away
    // and does not.
    return glm::distance(rect.ScreenToLocal(screenPoint), rect.LocalRect().Center()) <= rect.Width() / 2;
}

bool RichTextRaycastFilter::AcceptsPointer(Vec2 screenPoint) {
    Label& label = *GetComponent<Label>();
    const Vec2 point = label.rectTransform->ScreenToLocal(screenPoint);
    // Only the text itself counts, not the empty rest of the label. Lines count pages from 0 and
    // pageToDisplay from 1, so a line on page 0 is tested while page 1 is displayed. Lines without
    // width are skipped.
    return std::ranges::any_of(label.GetLayout().lines, [&](const TextLine& line) {
        return line.pageNumber + 1 == label.pageToDisplay && line.extents.width > 0 && line.extents.Contains(point);
    });
}

}
