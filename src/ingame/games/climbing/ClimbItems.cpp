/*
 * Gives the climbing wall its answer stones and its obstacles. A stone takes a look from
 * SetGraphicsVariant, grows in, and then either shrinks away or, after a short delay, is swapped
 * for two halves that physics throws apart; ResetTrialObject puts it together again for reuse. The
 * back sprite, the highlighter and the halves must agree on look and flip, so they are changed
 * together. An obstacle steps to its next look and turn at each call and reports the area it
 * covers.
 */
#include "ingame/games/climbing/ClimbItems.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/climbing/ClimbingGame.h"
#include "ingame/items/effects/ItemHighlighter.h"

namespace WendraGame::climbinggame {

WENDRA_COMPONENT(ClimbTrialObject);
WENDRA_COMPONENT(ClimbTarget);
WENDRA_COMPONENT(ClimbObstacle);

void ClimbTrialObject::StoneGraphics::Describe(Description<StoneGraphics>& d) {
    d.Field("normal", &StoneGraphics::normal);
    d.Field("hover", &StoneGraphics::hover);
    d.Field("pressed", &StoneGraphics::pressed);
    d.Field("cracked1", &StoneGraphics::cracked1);
    d.Field("cracked2", &StoneGraphics::cracked2);
}

void ClimbTrialObject::Describe(Description<ClimbTrialObject>& d) {
    d.Base<BaseTrialObject>();
    d.Field("graphics", &ClimbTrialObject::graphics);
    d.Field("crackedPart1", &ClimbTrialObject::crackedPart1);
    d.Field("crackedPart2", &ClimbTrialObject::crackedPart2);
    d.Field("breakEffect", &ClimbTrialObject::breakEffect);
}

void ClimbTrialObject::OnCreate() {
    SpriteTrialObject::OnCreate();
    hilighter = GetComponent<ItemHighlighter>().As<SpriteItemHighlighter>();
    ShowHalves(false);
}

void ClimbTrialObject::ShowHalves(bool shown) {
    for (const Ref<SpriteRenderer>& half : {crackedPart1, crackedPart2})
        if (half) half->sceneObject->SetActive(shown);
}

void ClimbTrialObject::SetGraphicsVariant(int g) {
    // The sign is checked before the remainder is taken, as the size is unsigned and a negative
    // number would turn into a huge one. With 3 looks, 7 picks look 1.
    if (graphics.empty() || g < 0) return;
    const StoneGraphics& look = graphics[g % graphics.size()];
    if (hilighter) {
        hilighter->baseSprite = look.normal;
        // A disabled stone looks the same as one at rest.
        hilighter->disabledSprite = look.normal;
        hilighter->highlightSprite = look.hover;
        hilighter->pressedSprite = look.pressed;
    }
    SetBackSprite(look.normal);
    if (crackedPart1) crackedPart1->sprite = look.cracked1;
    if (crackedPart2) crackedPart2->sprite = look.cracked2;
    // A reused stone keeps the flip of its history unless this draw toggles it.
    if (Random::Value() < 0.5f)
        for (const Ref<SpriteRenderer>& renderer : {backSpriteRenderer, crackedPart1, crackedPart2})
            if (renderer) renderer->flipX = !renderer->flipX;
}

void ClimbTrialObject::AppearAnimation(float duration) {
    StopTweens();
    // The tween runs from TINY to the scale found here, so a stone that had shrunk away must be
    // set to full size first.
    transform->SetLocalScale(Vec3(1));
    scaleTweenID = TweenScale(transform, Vec3(TINY), duration).From().Ease(Ease::BackOut);
}

void ClimbTrialObject::CorrectAnswer() {
    StopTweens();
    // This easing pulls back before it goes, so the stone swells a little before it shrinks.
    scaleTweenID = TweenScale(transform, Vec3(TINY), SHRINK_SECONDS).Ease(Ease::BackIn);
}

void ClimbTrialObject::WrongAnswer() {
    // Set at once, while the stone still looks whole; the halves appear only when Break runs, 0.1
    // seconds later.
    Falling = true;
    EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { Break(); }, BREAK_DELAY);
}

void ClimbTrialObject::Break() {
    // The halves are made active before they are pushed further down, since forces are for bodies
    // that take part in the simulation.
    ShowHalves(true);
    if (backSpriteRenderer) backSpriteRenderer->SetEnabled(false);
    if (hilighter) hilighter->SetEnabled(false);
    SetTextEnabled(false);
    if (breakEffect) {
        breakEffect->sceneObject->SetActive(true);
        breakEffect->Play();
    }
    if (GameModule && !GameModule->rockBreakingSounds.empty())
        SoundEngine::Instance()->Play(Random::Pick(GameModule->rockBreakingSounds), 1, Random::Range(0.8f, 1.1f));
    // The flip mirrors the pictures, so it also decides which half is seen on which side:
    // unflipped, crackedPart2 is the left one.
    const bool flipped = backSpriteRenderer && backSpriteRenderer->flipX;
    const Ref<SpriteRenderer> leftHalf = flipped ? crackedPart1 : crackedPart2;
    const Ref<SpriteRenderer> rightHalf = flipped ? crackedPart2 : crackedPart1;
    // Throws a half outwards, with side -1 for left and 1 for right: the left one gets an x
    // impulse between -2 and -1. It acts slightly off the half's position, so it can turn the half
    // as well as move it.
    const auto push = [](const Ref<SpriteRenderer>& half, float side) {
        const Ref<RigidBody2D> body = half ? half->GetComponent<RigidBody2D>() : nullptr;
        if (!body) return;
        const float x = side < 0 ? Random::Range(-2.f, -1.f) : Random::Range(1.f, 2.f);
        const float y = Random::Range(-1.f, 1.f);
        const Vec2 at = Vec2(half->transform->Position()) + Vec2(0.1f * side, Random::Range(-0.2f, 0.2f));
        body->AddForceAtPosition({x, y}, at, ForceMode::Impulse);
    };
    push(leftHalf, -1);
    push(rightHalf, 1);
    // The halves spin in opposite senses, the left one by a positive torque of up to 3 and the
    // right one by a negative one.
    if (const Ref<RigidBody2D> body = leftHalf ? leftHalf->GetComponent<RigidBody2D>() : nullptr)
        body->AddTorque(Random::Value() * 3, ForceMode::Impulse);
    if (const Ref<RigidBody2D> body = rightHalf ? rightHalf->GetComponent<RigidBody2D>() : nullptr)
        body->AddTorque(Random::Value() * -3, ForceMode::Impulse);
}

void ClimbTrialObject::StopTweens() {
    if (scaleTweenID.id == 0) return;
    scaleTweenID.Stop();
    scaleTweenID = {};
}

void ClimbTrialObject::ResetTrialObject() {
    if (backSpriteRenderer) backSpriteRenderer->SetEnabled(true);
    if (hilighter) hilighter->SetEnabled(true);
    transform->SetLocalScale(Vec3(1));
    SpriteTrialObject::ResetTrialObject();
    // The halves have drifted and spun since the break, so place, turn and speed are all cleared;
    // otherwise the next break would start with the pieces already apart.
    for (const Ref<SpriteRenderer>& half : {crackedPart1, crackedPart2}) {
        if (!half) continue;
        half->transform->SetLocalPosition(Vec3(0));
        half->transform->SetLocalRotation(Math::NO_ROTATION);
        if (const Ref<RigidBody2D> body = half->GetComponent<RigidBody2D>()) {
            body->velocity = Vec2(0);
            body->angularVelocity = 0;
        }
    }
    ShowHalves(false);
    if (breakEffect) breakEffect->sceneObject->SetActive(false);
    Falling = false;
    StopTweens();
}

float ClimbTrialObject::GetFallingPiecesY() const {
    // With no halves the result stays at this lowest value, so the pieces count as below any
    // ordinary height.
    float highest = -Math::INFINITE;
    for (const Ref<SpriteRenderer>& half : {crackedPart1, crackedPart2})
        if (half) highest = std::max(highest, half->transform->Position().y);
    return highest;
}

void ClimbObstacle::Describe(Description<ClimbObstacle>& d) {
    d.Field("areaTopLeft", &ClimbObstacle::areaTopLeft);
    d.Field("areaBottomRight", &ClimbObstacle::areaBottomRight);
    d.Field("rotationTransform", &ClimbObstacle::rotationTransform);
    d.Field("allowedRotation", &ClimbObstacle::allowedRotation);
    d.Field("randomChildren", &ClimbObstacle::randomChildren);
}

void ClimbObstacle::OnStart() {
    // Only whether it is odd or even matters, so this picks the side that AlternateFlip180 shows
    // first.
    rotIndex = Random::Range(0, 2);
    if (randomChildren.size() > 1) activeChildIndex = Random::Index(randomChildren.size());
    if (!rotationTransform) rotationTransform = transform;
    ApplyVariantAndRotation();
}

void ClimbObstacle::ApplyVariantAndRotation() {
    // Repeats the fallback of OnStart, so that a call before it still has something to turn.
    const Ref<Transform> turned = rotationTransform ? rotationTransform : transform;
    if (allowedRotation == Rotation::AlternateFlip180) {
        turned->SetLocalEulerAngles({0, rotIndex % 2 != 0 ? 180.f : 0.f, 0});
        ++rotIndex;
    } else if (allowedRotation == Rotation::RandomFull) {
        turned->SetLocalEulerAngles({0, Random::Value() * 360, 0});
    }
    if (randomChildren.empty()) return;
    for (size_t i = 0; i < randomChildren.size(); ++i)
        if (randomChildren[i]) randomChildren[i]->SetActive(static_cast<int>(i) == activeChildIndex);
    // Moves on after showing, so that the next call shows another child: with 3 children and a
    // start at 2, the order is 2, 0, 1.
    activeChildIndex = (activeChildIndex + 1) % static_cast<int>(randomChildren.size());
}

Rect ClimbObstacle::GetObstacleArea() const {
    const Vec3 at = transform->Position();
    // The top left corner has the smaller x but the larger y, so each end of the rectangle mixes
    // both corners. At (3, 10), with corners (-1, 2) and (1, -2), it runs from (2, 8) to (4, 12).
    return Rect::FromMinMax({at.x + areaTopLeft.x, at.y + areaBottomRight.y},
                            {at.x + areaBottomRight.x, at.y + areaTopLeft.y});
}

}
