/*
 * Draws and animates one answer balloon, puts answers on it and takes them off, and draws its
 * string. On creation a balloon measures its template size and the distance of its knot, and each
 * later scale multiplies those first measurements. Every frame the knot is turned towards the hand
 * and the string follows. The timed effects are routines that work through the same colour and
 * scale setters as everything else, so a later call to a setter shows at once.
 */
#include "ingame/games/balloon/Balloon.h"

#include "avatar/PlayerAvatar.h"
#include "core/run/Game.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/games/balloon/CharacterHangerHinge.h"
#include "ingame/items/effects/ItemHighlighter.h"
#include "ingame/items/objects/AnswerWidth.h"
#include "ui/visuals/effects/Randomizers.h"

namespace WendraGame {

namespace balloongame {

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
constexpr float SQUEEZE = 0.85f;
constexpr float SQUEEZE_SECONDS = 0.15f;
/// The share of a flash's colour that the face takes over white: red at this share leaves ink letters 8:1, where a
/// wholly red face left them 3.4:1.
constexpr float FLASH_FACE_SHARE = 0.3f;

}

WENDRA_COMPONENT(Balloon);
WENDRA_COMPONENT(BalloonTrialObject);
WENDRA_COMPONENT(BalloonLine);

void Balloon::Describe(Description<Balloon>& d) {
    d.Field("colors", &Balloon::colors);
    d.Field("hilighter", &Balloon::hilighter);
    d.Field("stubColor", &Balloon::stubColor);
    d.Property("Scale", &Balloon::Scale, &Balloon::SetScale);
}

void Balloon::OnCreate() {
    hilighter->baseColor = colors.empty() ? RandomItemColors::GetNiceRandomColor() : Random::Pick(colors);
    SetColor(OriginalColor = hilighter->baseColor);
    stub = sceneObject->FindChild("Stub")->transform;
    if (const Ref<SceneObject> child = sceneObject->FindChild("Shine")) shine = child->GetComponent<SpriteRenderer>();
    if (const Ref<SceneObject> child = sceneObject->FindChild("Rim")) rim = child->GetComponent<SpriteRenderer>();
    if (const Ref<SceneObject> child = sceneObject->FindChild("Veil")) veil = child->GetComponent<SpriteRenderer>();
    oval = GetComponent<BoxCollider2D>();
    if (const Ref<SceneObject> avatar = PlayerAvatar::FindActivePlayerAvatar())
        if (const auto hinge = avatar->GetComponentInChildren<CharacterHangerHinge>()) ropePosition = hinge->transform;
    // Measured before any scale is applied, because `SetBalloonScale` multiplies these values: a
    // scale of 0.5 followed by 0.8 gives 0.8 of the template, not 0.4. The knot must exist for
    // this, while shine, rim and veil may be missing.
    stubDistance = originalStubDistance = glm::length(stub->Position() - transform->Position());
    originalScale = transform->LocalScale();
    SetBalloonScale(_scale);
}

void Balloon::OnUpdate() {
    if (!ropePosition) return;
    const Vec3 toHand = ropePosition->Position() - transform->Position();
    const Vec2 direction = glm::normalize(Vec2(toHand));
    stub->SetPosition(transform->Position() + Vec3(direction * stubDistance, 0));
    // The angle counts from the positive x axis, so a hand straight below gives -90, and the added
    // 90 leaves the knot unturned.
    stub->SetEulerAngles({0, 0, std::atan2(direction.y, direction.x) * RADIANS_TO_DEGREES + 90});
}

void Balloon::OnDestroy() {
    // The tween's setter calls into this balloon, so it must not run on after the balloon is gone.
    if (!Game::Exited()) Tween{scaleTweenId}.Stop();
}

void Balloon::SetScale(float value) {
    if (std::abs(value - _scale) <= 0.0001f) return;
    SetBalloonScale(value);
}

void Balloon::SetBalloonScale(float value) {
    stubDistance = originalStubDistance * value;
    transform->SetLocalScale(originalScale * value);
    _scale = value;
}

Color Balloon::GetColor() const {
    return hilighter ? OriginalColor : Color::WHITE;
}

void Balloon::SetColor(Color value) {
    if (!hilighter) return;
    hilighter->SetSpriteColors(value);
    if (stubColor) stubColor->SetSpriteColors(value);
}

Routine Balloon::ChangeColors(Color color, float seconds) {
    // This reads `OriginalColor`, so a second flash begun during the first still ends in the
    // balloon's own colour.
    const Color shown = GetColor();
    // Red at a share of 0.3 gives a face of (1, 0.7, 0.7).
    SetColor(Color::Lerp(Color::WHITE, color, FLASH_FACE_SHARE));
    if (rim) {
        rim->color = color;
        rim->SetEnabled(true);
    }
    co_await Seconds(seconds);
    SetColor(shown);
    if (rim) rim->SetEnabled(false);
}

Routine Balloon::BalloonDownScaling() {
    const float scale = _scale;
    SetScale(SQUEEZE * scale);
    co_await Seconds(SQUEEZE_SECONDS);
    SetScale(scale);
}

Routine Balloon::Inflate(float from, float to, float duration) {
    SetScale(from);
    const Tween tween =
        TweenValue(this, [this] { return _scale; }, [this](float value) { SetScale(value); }, to, duration);
    scaleTweenId = tween.id;
    while (tween.IsRunning())
        co_await NextFrame();
}

bool Balloon::FitText(float width, float roomShare) {
    const Ref<AnswerWidth> answerWidth = GetComponent<AnswerWidth>();
    if (!answerWidth) return false;
    // The first width is kept because `frame` is overwritten below. A share of 0.8 followed by 0.6
    // therefore leaves 0.6 of the room, not 0.48.
    if (madeRoom < 0) madeRoom = answerWidth->frame;
    answerWidth->frame = madeRoom * roomShare;
    answerWidth->FitText(width);
    const float shown = GetComponent<SpriteRenderer>()->size.x;
    if (shine) shine->size.x = shown;
    if (rim) rim->size.x = shown;
    if (veil) veil->size.x = shown;
    // A face 1 unit wide still counts as round. Anything wider switches the box on and takes the
    // body out of the physics.
    const bool isOval = shown > 1;
    if (oval) oval->SetEnabled(isOval);
    // An oval keeps the place it is given while it carries an answer; a round balloon floats on its rope.
    if (const Ref<RigidBody2D> body = GetComponent<RigidBody2D>()) {
        body->isKinematic = isOval;
        if (isOval) body->velocity = Vec2(0);
    }
    return isOval;
}

void Balloon::SetWaiting(bool waiting) {
    if (veil) veil->SetEnabled(waiting);
}

bool Balloon::Waiting() const {
    return veil && veil->Enabled();
}

void BalloonTrialObject::Describe(Description<BalloonTrialObject>& d) {
    d.Base<TrialObject>();
}

Ref<Balloon> BalloonTrialObject::GetBalloon() {
    if (!m_balloon) m_balloon = GetComponent<Balloon>();
    return m_balloon;
}

void BalloonTrialObject::SetItem(TrialItemPtr item) {
    // The test comes before the move, which may leave `item` empty and so draw the veil over an
    // answer.
    GetBalloon()->SetWaiting(!item);
    TrialObject::SetItem(std::move(item));
}

void BalloonTrialObject::ResetTrialObject() {
    SetItem(nullptr);
    sceneObject->name = "Balloon";
    const Ref<Balloon> balloon = GetBalloon();
    // Marks and flashes leave `OriginalColor` alone, so the balloon's tinted colour is still there
    // to return to.
    balloon->hilighter->baseColor = balloon->OriginalColor;
    balloon->hilighter->SetSpriteColors(balloon->OriginalColor);
    balloon->FitText(0);
    SetItemState(TrialItemState::DISABLED);
    SetTextEnabled(false);
    if (text) text->color.a = 1;
}

void BalloonLine::OnStart() {
    _lineRenderer = GetComponent<LineRenderer>();
    if (const Ref<SceneObject> hanger = SceneObject::Find("CharacterRopeHanger")) targetTransform = hanger->transform;
}

void BalloonLine::OnLateUpdate() {
    // Drawn late, once the updates have turned the knot, so that both agree within a frame.
    // Without a hanger the line keeps the points it has.
    if (targetTransform) _lineRenderer->positions = {transform->Position(), targetTransform->Position()};
}

}

}
