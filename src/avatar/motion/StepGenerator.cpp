/*
 * Places a footprint sprite on the ground for a step event and fades it out over the following
 * frames. FootStep takes a sprite from the pool, and OnUpdate lowers its alpha and switches it
 * off, which is what makes it free for a later step. On a player's avatar, OnStart passes the
 * setup to a new component on the model and destroys this one.
 */
#include "avatar/motion/StepGenerator.h"

#include "avatar/PlayerAvatar.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(StepGenerator);

void StepGenerator::Describe(Description<StepGenerator>& d) {
    d.Field("stepScale", &StepGenerator::stepScale);
    d.Field("stepSprite", &StepGenerator::stepSprite);
    d.Field("stepInitialColor", &StepGenerator::stepInitialColor);
    d.Field("stepOffsets", &StepGenerator::stepOffsets);
    d.Field("fadingSpeed", &StepGenerator::fadingSpeed);
    d.Operation("FootStep", &StepGenerator::FootStep);
}

void StepGenerator::Apply(const StepGenerator& other) {
    stepPool = other.stepPool;
    stepPoolObject = other.stepPoolObject;
    stepScale = other.stepScale;
    stepSprite = other.stepSprite;
    stepOffsets = other.stepOffsets;
    stepInitialColor = other.stepInitialColor;
}

void StepGenerator::OnStart() {
    if (const Ref<PlayerAvatar> avatar = GetComponent<PlayerAvatar>()) {
        avatar->ModelInstance()->AddComponent<StepGenerator>()->Apply(*this);
        Destroy(this);
    } else {
        // The component added to the model comes through here in its own OnStart, so the pool
        // object is made there and replaces the one that Apply copied.
        stepPoolObject = SceneObject::Create(sceneObject->name + " - Step Pool");
    }
}

void StepGenerator::OnUpdate() {
    for (const Ref<SpriteRenderer>& footprint : stepPool) {
        // Checked before the fading, so a print is still active in the frame in which its alpha
        // reaches 0 and goes off in the next. From alpha 1 at a speed of 0.1 that takes about ten
        // seconds.
        if (footprint->color.a <= 0) footprint->sceneObject->SetActive(false);
        footprint->color.a = std::max(0.0f, footprint->color.a - Time::deltaTime * fadingSpeed);
    }
}

void StepGenerator::FootStep(int stepId) {
    // A step without an offset of its own leaves no print.
    if (stepId < 0 || stepId >= std::ssize(stepOffsets)) return;
    // Dropping the y part keeps the print level when the figure leans forward or back.
    const Vec3 heading = transform->Forward() * Vec3(1, 0, 1);
    const Quat faceUp = Math::LookRotation(Math::UP, heading);
    const Ref<Transform> footprint = TakeFootprint()->transform;
    // Turned over, the picture is that of the other foot.
    footprint->SetRotation(stepId % 2 == 1 ? faceUp : Math::LookRotation(Math::DOWN, heading));
    // Both feet use faceUp here, so turning the picture over does not mirror the offset. The world
    // scale widens the stride of a larger figure.
    footprint->SetPosition(transform->Position() + faceUp * (stepOffsets[stepId] * transform->WorldScale()));
}

Ref<SpriteRenderer> StepGenerator::TakeFootprint() {
    auto spare = std::ranges::find_if(stepPool, [](const auto& step) { return !step->sceneObject->ActiveSelf(); });
    // The pool grows only when all its prints are still showing.
    if (spare == stepPool.end())
        spare = stepPool.insert(spare, SceneObject::Create("Step", stepPoolObject)->AddComponent<SpriteRenderer>());
    const Ref<SpriteRenderer> footprint = *spare;
    footprint->sceneObject->SetActive(true);
    footprint->sprite = stepSprite;
    // A reused print has faded to alpha 0, so its colour must be set anew.
    footprint->color = stepInitialColor;
    footprint->transform->SetLocalScale(0.3f * Vec3(stepScale.x, stepScale.y, stepScale.x));
    return footprint;
}

}
