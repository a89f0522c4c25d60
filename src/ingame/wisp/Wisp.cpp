/*
 * Flies a glowing guide to the target that the running trial names and keeps it hovering there.
 * Trial events drive the search routine: an active trial starts it, a selected item drops the
 * target and looks again, and an ending trial stops it. OnUpdate chases TargetPosOverride plus
 * targetOffset and a Hover offset, so the wisp goes on circling the last place when the target is
 * gone. Expire shrinks the wisp, and Vanish then destroys it.
 */
#include "ingame/wisp/Wisp.h"

#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/wisp/WispTarget.h"

namespace WendraGame {

WENDRA_COMPONENT(WispStar);
WENDRA_COMPONENT(Wisp);

namespace {

// Half the time the sign flips, so a range of positive speeds gives both directions.
float EitherWay(float speed) {
    return Random::Chance(0.5f) ? -speed : speed;
}

}

Vec3 Hover::Advance() {
    // The offset is taken before the phase moves on: distance 0.2 at phase (0, 0) gives (0.2, 0,
    // 0).
    const Vec3 offset(distance * std::cos(phase.x), distance * std::sin(phase.y), 0);
    phase += speed * Time::deltaTime;
    return offset;
}

void WispStar::Describe(Description<WispStar>& d) {
    d.Field("hoverMinDistance", &WispStar::hoverMinDistance);
    d.Field("hoverMaxDistance", &WispStar::hoverMaxDistance);
    d.Field("hoverMaxSpeed", &WispStar::hoverMaxSpeed);
    d.Field("rotationSpeed", &WispStar::rotationSpeed);
}

void WispStar::OnStart() {
    hover.distance = Random::Range(hoverMinDistance, hoverMaxDistance);
    hover.speed = {Random::Range(-hoverMaxSpeed, hoverMaxSpeed), Random::Range(-hoverMaxSpeed, hoverMaxSpeed)};
    hover.phase = {Random::Value(), Random::Value()};
    scaleCounter = Random::Value();
    rotationSpeed = EitherWay(rotationSpeed);
    transform->SetLocalEulerAngles({0, 0, Random::Value() * 360});
}

void WispStar::OnUpdate() {
    transform->SetLocalPosition(hover.Advance());
    scaleCounter += Time::deltaTime * 7.5f;
    // Swings the scale between 0.75 and 1.25, about once in 0.84 seconds (2 pi / 7.5).
    transform->SetUniformScale(1 + 0.25f * std::sin(scaleCounter));
    transform->Rotate({0, 0, rotationSpeed * Time::deltaTime});
}

void Wisp::Describe(Description<Wisp>& d) {
    d.Field("starTemplate", &Wisp::starTemplate);
    d.Field("starBurstEffect", &Wisp::starBurstEffect);
    d.Field("hoverMinDistance", &Wisp::hoverMinDistance);
    d.Field("hoverMaxDistance", &Wisp::hoverMaxDistance);
    d.Field("hoverSpeed", &Wisp::hoverSpeed);
    d.Field("followSpeed", &Wisp::followSpeed);
    d.Field("maxDistance", &Wisp::maxDistance);
    d.Field("maxStars", &Wisp::maxStars);
}

void Wisp::OnCreate() {
    TargetPosOverride = transform->Position();
    // A hoverSpeed of 5 gives 2.5 to 5 either way, so neither axis comes close to standing still.
    const auto anySpeed = [&] { return EitherWay(Random::Range(hoverSpeed / 2, hoverSpeed)); };
    hover.distance = Random::Range(hoverMinDistance, hoverMaxDistance);
    hover.speed = {anySpeed(), anySpeed()};
    hover.phase = {Random::Value(), Random::Value()};

    for (int i = 0; starTemplate && i < maxStars; i++)
        stars.emplace_back(Clone(starTemplate, sceneObject))->layer = sceneObject->layer;
    SetActiveStars(maxStars);
}

void Wisp::SetActiveStars(int count) {
    // With 5 stars, a count of 7 lights 5 and -1 lights none. Without a starTemplate there are
    // none to light.
    activeStars = Math::Clamp(count, 0, static_cast<int>(stars.size()));
    for (int i = 0; i < std::ssize(stars); i++)
        stars[i]->SetActive(i < activeStars);
}

void Wisp::OnEnable() {
    if (starBurstEffect && !burst) burst = Clone(starBurstEffect, sceneObject);
    if (burst) {
        burst->sceneObject->layer = sceneObject->layer;
        burst->transform->SetPosition(transform->Position() + targetOffset);
        burst->Play();
    }
    // There may be no game to follow yet; FindTargetAnswer tries again at its next attempts.
    FollowTrialGame();
    // Covers a wisp that appears after the active event has already been raised.
    TrialStarted();
}

void Wisp::OnDisable() {
    // Emptying game lets the next OnEnable subscribe afresh, as FollowTrialGame returns early
    // while it is set.
    if (const Ref<BaseTrialGame> followed = std::exchange(game, nullptr)) {
        followed->trialBehaviour()->trialEvents.TrialActiveEvent.RemoveAll(this);
        followed->trialBehaviour()->trialEvents.TrialEndingEvent.RemoveAll(this);
        followed->itemBehaviour()->itemEvents.ItemSelectedEvent.RemoveAll(this);
    }
}

bool Wisp::FollowTrialGame() {
    if (game) return true;
    const Ref<BaseTrialGame> running = GameModule::FindModule<BaseTrialGame>();
    if (!running || !running->trialBehaviour() || !running->itemBehaviour()) return false;

    game = running;
    game->trialBehaviour()->trialEvents.TrialActiveEvent.AddUnique(this, &Wisp::TrialStarted);
    game->trialBehaviour()->trialEvents.TrialEndingEvent.AddUnique(this, &Wisp::TrialEnd);
    game->itemBehaviour()->itemEvents.ItemSelectedEvent.AddUnique(this, &Wisp::UpdateWispTarget);
    return true;
}

void Wisp::TrialStarted() {
    if (!search.IsRunning()) search = StartRoutine(SearchForTarget());
}

void Wisp::TrialEnd() {
    // The search stops first, or it could pick up a target again after the reset.
    search.Stop();
    ResetTarget();
}

void Wisp::ResetTarget() {
    // The place has to be read before the reference is cleared. The offset and radius stay, so the
    // hover point does not jump.
    if (target) TargetPosOverride = target->transform->Position();
    target = nullptr;
}

void Wisp::UpdateWispTarget() {
    ResetTarget();
    TrialStarted();
}

Routine Wisp::SearchForTarget() {
    co_await NextFrame();
    while (!FindTargetAnswer())
        co_await Seconds(TARGET_SEARCH_INTERVAL);
}

bool Wisp::FindTargetAnswer() {
    // True ends the search loop without a target, so a departing wisp takes no new one.
    if (isExpiring) return true;
    target = FollowTrialGame() ? game->trialBehaviour()->GetWispTarget() : nullptr;
    if (!target) return false;
    hover.distance = Random::Range(target->wispHoverMinDistance, target->wispHoverMaxDistance);
    targetOffset = target->positionOffset;
    return true;
}

void Wisp::OnUpdate() {
    if (target && !target->sceneObject->ActiveSelf()) return ResetTarget();
    if (target) TargetPosOverride = target->transform->Position();

    const Vec3 goal = TargetPosOverride + targetOffset + hover.Advance();
    // With followSpeed 1 and maxDistance 1.25, the speed is 1.25 units a second from 5 units away
    // and 0.5 from 0.5 away, so the wisp slows as it arrives.
    transform->Translate(Math::ClampMagnitude(goal - transform->Position(), maxDistance) * followSpeed *
                         Time::deltaTime);
    swayCounter += Time::deltaTime * 2.5f;
    transform->SetLocalEulerAngles({0, 0, 30 * std::sin(swayCounter)});
}

void Wisp::Expire() {
    // Only the first call starts the shrinking, so Vanish is bound once.
    if (std::exchange(isExpiring, true)) return;
    ResetTarget();
    TweenScale(transform, Vec3(0.1f), 1).Delay(0.25f).Ease(Ease::BackIn).OnComplete(Bind(this, &Wisp::Vanish));
}

void Wisp::Vanish() {
    if (burst) {
        // The burst has to leave its parent to outlive the wisp, and gets its scale back because
        // it shrank along with it.
        burst->sceneObject->SetParent(nullptr);
        burst->transform->SetUniformScale(1);
        burst->Play();
        Destroy(burst->sceneObject, 1.75);
    }
    sceneObject->SetActive(false);
    Destroy(sceneObject, 0.1);
}

}
