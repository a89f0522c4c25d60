/*
 * Carries a pooled bubble through its life, from popping into view to bursting or gliding into the
 * funnel. AppearAt starts it and ResetTrialObject readies it for reuse; in between, Mark may
 * change its look and slow its rise. Physics lifts the bubble through Body, while tweens drive its
 * scale and its glide, and their ids are kept so that StopTweens can end them. GameModule supplies
 * the burst look, and is told when a burst starts or a glide ends.
 */
#include "ingame/games/bubble/BubbleTrialObject.h"

#include "core/run/Game.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/bubble/BubbleGame.h"
#include "ui/visuals/motion/PulseAnimation.h"

#include <algorithm>

namespace WendraGame::bubblegame {

namespace {

// Not quite zero, since a transform scaled to exactly zero cannot be inverted.
constexpr Vec3 NOTHING{0.001f};
constexpr float MARKED_GRAVITY = 0.75f;
constexpr float BURST_GROWTH = 1.25f;
constexpr float BURST_SECONDS = 0.25f;
constexpr float SHRINK_SECONDS = 0.5f;

}

WENDRA_COMPONENT(BubbleTrialObject);

void BubbleTrialObject::Describe(Description<BubbleTrialObject>& d) {
    d.Base<SpriteTrialObject>();
    d.Field("appearAnimDuration", &BubbleTrialObject::appearAnimDuration);
}

void BubbleTrialObject::OnCreate() {
    SpriteTrialObject::OnCreate();
    sortingGroup = GetComponent<SortingGroup>();
    Body = GetComponent<RigidBody2D>();
    pulse = GetComponent<PulseAnimation>();
    if (text) textObject = text->sceneObject;
    // Read once from the template; Mark and ResetTrialObject both reckon from this value, so
    // slowing a bubble never adds up over its reuses.
    if (Body) defaultGravity = Body->gravityScale;
    // A mark or a burst changes the face; the pooled bubble comes back with the template's.
    baseSprite = BackSprite();
}

void BubbleTrialObject::OnDestroy() {
    StopTweens();
}

void BubbleTrialObject::AppearAt(Vec3 position, float scale) {
    transform->SetPosition(position);
    // The full scale must be set first, because the tween below runs from NOTHING up to whatever
    // scale it finds here.
    transform->SetLocalScale(Vec3(scale));
    Scale = scale;
    if (Body) Body->mass = 2 * scale;
    if (sortingGroup) sortingGroup->SetEnabled(true);
    const Ref<SortingGroup> group = sortingGroup;
    // Larger bubbles take longer: at a duration of 0.5, a scale of 1.2 pops in over 0.6 seconds.
    scaleTweenID = TweenScale(transform, NOTHING, appearAnimDuration * scale)
                       .From()
                       .Ease(Ease::BackOut)
                       .OnComplete([group] {
                           if (group) group->SetEnabled(false);
                       })
                       .id;
}

void BubbleTrialObject::Mark(const std::shared_ptr<Sprite>& highlightedBubbleSprite, bool hilight) {
    // Only the first call after a reset counts, even one without the highlight, so a later call
    // cannot add the marked look.
    if (Hilighted) return;
    if (hilight) {
        SetBackSprite(highlightedBubbleSprite);
        // The marked face is deep water: its letters must be light, gradient and all.
        PaintLetters(Color::WHITE);
        if (pulse) pulse->SetEnabled(true);
    }
    if (Body) Body->gravityScale = defaultGravity * MARKED_GRAVITY;
    Hilighted = true;
}

void BubbleTrialObject::PaintLetters(Color color) {
    if (!text) return;
    text->color = color.WithAlpha(text->color.a);
    const int count = static_cast<int>(text->GetLayout().characters.size());
    for (int i = 0; i < count; ++i)
        text->SetCharacterColor(i, color);
}

float BubbleTrialObject::Top() const {
    // The back sprite is the bubble's outline; its letters lie within it.
    return backSpriteRenderer ? backSpriteRenderer->WorldBounds().Max().y : transform->Position().y;
}

void BubbleTrialObject::SetBuried(bool buried) {
    if (!buried) {
        for (const Ref<Renderer>& renderer : std::exchange(hidden, {}))
            if (renderer) renderer->SetEnabled(true);
        return;
    }
    if (!hidden.empty()) return;
    // Its letters are laid out as drawing them would, so that their size is known while they are hidden.
    if (text) text->GetLayout();
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) {
        if (!renderer->Enabled()) continue;
        renderer->SetEnabled(false);
        hidden.push_back(renderer);
    }
}

void BubbleTrialObject::Explode(bool correct, float delay) {
    if (sortingGroup) sortingGroup->SetEnabled(true);
    // This only ends the upward push; the body stays simulated until ExplodeInternal switches it
    // off.
    if (Body) Body->gravityScale = 0;
    // Without a delay or a scheduler the burst happens within this call, so the game may hear of
    // it before Explode returns.
    if (delay > 0 && EventScheduler::HasInstance()) {
        EventScheduler::Instance()->ScheduleWeakEvent(this, [this, correct] { ExplodeInternal(correct); }, delay);
    } else {
        ExplodeInternal(correct);
    }
}

void BubbleTrialObject::ExplodeInternal(bool correct) {
    if (GameModule) SetBackSprite(GameModule->burstingBubbleSprite);
    if (Body) Body->simulated = false;
    if (!correct) {
        if (textObject) textObject->SetActive(false);
        if (GameModule) SetBackSpriteColor(GameModule->wrongBubbleColor);
    }
    StopTweens();
    // Grows from the scale the bubble has now, even if its pop-in was cut short: a bubble at 0.8
    // swells to 1.0.
    scaleTweenID = TweenScale(transform, transform->LocalScale() * BURST_GROWTH, BURST_SECONDS).Ease(Ease::CubicOut).id;
    if (GameModule) GameModule->HandleBubbleExplosion(this);
}

void BubbleTrialObject::VacuumToFunnel(Vec3 funnelPos) {
    StopTweens();
    if (sortingGroup) sortingGroup->SetEnabled(true);
    // Kinematic, so that gravity and collisions do not pull against the tween that now sets the
    // position.
    if (Body) Body->isKinematic = true;
    const Vec3 offset = funnelPos - transform->Position();
    // Grows with the squared distance and stops at 1, reached 2 units away. From 1 unit away k is
    // 0.25, so the glide lasts 1.25 seconds; the shrinking waits 0.75 and takes 0.5, so both end
    // together.
    const float k = std::clamp(glm::dot(offset, offset), 0.0f, 4.0f) * 0.25f;
    const Ref<BubbleTrialObject> self = this;
    moveTweenID = TweenPosition(transform, funnelPos, 1 + k)
                      .Ease(Ease::CubicInOut)
                      .OnComplete([self] {
                          if (self && self->GameModule) self->GameModule->BubbleVacuumed(self);
                      })
                      .id;
    scaleTweenID = TweenScale(transform, NOTHING, SHRINK_SECONDS).Delay(0.5f + k).id;
}

void BubbleTrialObject::StopTweens() {
    // OnDestroy comes here too, so this can run while the game is shutting down; the tweens are
    // then left alone.
    if (Game::Exited()) return;
    // The id is cleared as it is read, so a second call finds nothing to stop.
    if (scaleTweenID != 0) Tween{std::exchange(scaleTweenID, 0)}.Stop();
    if (moveTweenID != 0) Tween{std::exchange(moveTweenID, 0)}.Stop();
}

void BubbleTrialObject::ResetTrialObject() {
    StopTweens();
    // Turns back on just the renderers that burying had turned off, before the base class resets
    // the rest.
    SetBuried(false);
    if (Body) {
        Body->simulated = true;
        Body->gravityScale = defaultGravity;
        Body->isKinematic = false;
        Body->velocity = Vec2(0);
    }
    Hilighted = false;
    if (pulse) pulse->SetEnabled(false);
    if (textObject) textObject->SetActive(true);
    if (sortingGroup) sortingGroup->SetEnabled(false);
    SpriteTrialObject::ResetTrialObject();
}

}
