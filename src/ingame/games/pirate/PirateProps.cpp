/*
 * Small scene props that mostly run on their own: sounds, random looks, a rope and a flip-book
 * figure driven by engine callbacks. The parachute is the exception, as it does nothing until
 * Deploy is called; that call stores the animator and the parachute object which its update then
 * reads to unfold it.
 */
#include "ingame/games/pirate/PirateProps.h"

#include "avatar/BaseAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace WendraGame::pirategame {

WENDRA_COMPONENT(Barrel);
WENDRA_COMPONENT(Parachute);
WENDRA_COMPONENT(CollisionSound);
WENDRA_COMPONENT(Pirate);
WENDRA_COMPONENT(BalloonLook);
WENDRA_COMPONENT(RopeLine);

// The spark is found by the child's name; if that child is renamed, sparkEffect stays null.
void Barrel::OnCreate() {
    if (const Ref<SceneObject> spark = sceneObject->FindChild("Spark Effect"))
        sparkEffect = spark->GetComponent<ParticleSystem>();
}

void Parachute::Describe(Description<Parachute>& d) {
    d.Field("avatar", &Parachute::avatar);
    d.Field("parachuteItem", &Parachute::parachuteItem);
    d.Field("droppingSpeed", &Parachute::droppingSpeed);
}

// Without an avatar nothing happens, not even the fall. Otherwise the pose, the angry face and the
// folded parachute come first, and then the fall.
void Parachute::Deploy() {
    if (!avatar) return;
    animator = avatar->GetAnimator();
    if (animator) animator->SetTrigger(AVATAR_PARACHUTE_TRIGGER_ID);
    if (const Ref<BaseAvatarExpressions> expressions = avatar->GetComponentInChildren<BaseAvatarExpressions>()) {
        expressions->holdExpression = true;
        expressions->SetCurrentExpression(ExpressionName::Angry);
    }
    if (parachuteItem) {
        instantiatedParachuteObject = avatar->WearItem(parachuteItem, false, true);
        if (instantiatedParachuteObject) instantiatedParachuteObject->transform->SetUniformScale(FOLDED_SCALE);
    }
    // Detached from its parent in place, so that the balloon's further movement does not carry the
    // figure along.
    sceneObject->SetParent(nullptr, Keep::WorldPose);
    const float speed = glm::length(droppingSpeed);
    // A zero speed has no direction to normalise and would divide by zero below. At the default
    // speed of 4 the 40 units take 10 seconds.
    if (speed <= 0) return;
    TweenPosition(transform, transform->Position() + glm::normalize(droppingSpeed) * DROP_DISTANCE,
                  DROP_DISTANCE / speed);
}

void Parachute::OnUpdate() {
    if (!animator || !instantiatedParachuteObject || !animator->IsInTransition(0)) return;
    // It opens while the figure moves into its hanging pose.
    const float opened = Math::Clamp(animator->TransitionProgress(0), FOLDED_SCALE, 1);
    instantiatedParachuteObject->transform->SetUniformScale(opened);
}

void CollisionSound::Describe(Description<CollisionSound>& d) {
    d.Field("sound", &CollisionSound::sound);
}

void CollisionSound::OnCollisionEnter(const Collision&) {
    if (sound) SoundEngine::Instance()->Play(sound, 1, 1);
}

void BalloonLook::Describe(Description<BalloonLook>& d) {
    d.Field("looks", &BalloonLook::looks);
}

// Picked once at creation, so a balloon taken from the pool again keeps its look.
void BalloonLook::OnCreate() {
    if (const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>(); renderer && !looks.empty())
        renderer->sprite = Random::Pick(looks);
}

void RopeLine::Describe(Description<RopeLine>& d) {
    d.Field("links", &RopeLine::links);
}

// Runs late in the frame, to draw the links where that frame's updates left them. A missing link
// is skipped, and the line joins its neighbours directly.
void RopeLine::OnLateUpdate() {
    const Ref<LineRenderer> line = GetComponent<LineRenderer>();
    if (!line) return;
    std::vector<Vec3> points;
    for (const Ref<Transform>& link : links)
        if (link) points.push_back(link->Position());
    line->useWorldSpace = true;
    line->positions = std::move(points);
}

void Pirate::Describe(Description<Pirate>& d) {
    d.Field("idleTexture", &Pirate::idleTexture);
    d.Field("animationTextures", &Pirate::animationTextures);
}

void Pirate::OnStart() {
    SetTexture(idleTexture);
}

void Pirate::SetTexture(const std::shared_ptr<Sprite>& texture) {
    if (const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>()) renderer->sprite = texture;
}

// Animate plays one rest and one performance and then ends; starting it again here makes it
// repeat.
void Pirate::OnFixedUpdate() {
    if (!animationRoutine.IsRunning()) animationRoutine = StartRoutine(Animate());
}

// Pictures A, B, C give A, B, C, B, A: the last is left out of the forward run so that it does not
// show twice in the middle. The early return matters because end() - 1 is invalid on an empty
// list.
std::vector<std::shared_ptr<Sprite>> Pirate::Cycle() const {
    std::vector<std::shared_ptr<Sprite>> frames;
    if (animationTextures.empty()) return frames;
    frames.assign(animationTextures.begin(), animationTextures.end() - 1);
    frames.insert(frames.end(), animationTextures.rbegin(), animationTextures.rend());
    return frames;
}

Routine Pirate::Animate() {
    co_await Seconds(Random::Range(REST_LEAST, REST_MOST));
    const std::vector<std::shared_ptr<Sprite>> frames = Cycle();
    // With three pictures that is 2 * 5 frames of 0.15 seconds, or 1.5 seconds in all.
    for (int time = 0; time < 2; ++time) {
        for (const std::shared_ptr<Sprite>& frame : frames) {
            SetTexture(frame);
            co_await Seconds(FRAME_SECONDS);
        }
    }
    SetTexture(idleTexture);
}

}
