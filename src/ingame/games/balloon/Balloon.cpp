#include "ingame/games/balloon/Balloon.h"

#include "engine/base/Random.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/items/objects/DelayedTrialItemResetter.h"

namespace WendraGame {

namespace balloongame {

WENDRA_COMPONENT(Balloon);
WENDRA_COMPONENT(BalloonTrialObject);
WENDRA_COMPONENT(CharacterHangerHinge);

void Balloon::Describe(Description<Balloon>& d) {
    d.Field("colors", &Balloon::colors);
    d.Field("tinted", &Balloon::tinted);
    d.Field("stub", &Balloon::stub);
    d.Field("line", &Balloon::line);
}

void Balloon::OnCreate() {
    ChangeColors(OriginalColor = Random::Pick(colors));
    stubDistance = glm::length(stub->LocalPosition());
}

void Balloon::OnLateUpdate() {
    if (!ropePosition) return;
    const Vec2 towardsHand = glm::normalize(Vec2(ropePosition->Position() - transform->Position()));
    stub->SetLocalPosition(Vec3(towardsHand * stubDistance, 0));
    stub->SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(towardsHand.y, towardsHand.x)) + 90});
    line->positions = {stub->Position(), ropePosition->Position()};
}

void Balloon::ChangeColors(Color color) {
    for (const Ref<SpriteRenderer>& renderer : tinted)
        renderer->color = color;
}

Routine Balloon::Flash(Color color, float seconds) {
    ChangeColors(color);
    co_await Seconds(seconds);
    ChangeColors(OriginalColor);
}

Routine Balloon::BalloonDownScaling() {
    const float scale = Scale();
    SetScale(0.85f * scale);
    co_await Seconds(0.15);
    SetScale(scale);
}

void Balloon::Inflate(float from, float to, float seconds) {
    SetScale(from);
    TweenScale(transform, Vec3(to), seconds);
}

void BalloonTrialObject::ResetTrialObject() {
    if (const auto resetter = GetComponent<DelayedTrialItemResetter>()) resetter->StopDelayedReset();
    SetItem(nullptr);
    sceneObject->name = "Balloon";
    const auto balloon = GetComponent<Balloon>();
    balloon->ChangeColors(balloon->OriginalColor);
    SetItemState(TrialItemState::DISABLED);
    SetTextEnabled(false);
    text->color.a = 1;
}

void CharacterHangerHinge::AttachBalloon(Ref<SceneObject> balloon) {
    const auto joint = sceneObject->AddComponent<DistanceJoint2D>();
    joint->connectedBody = balloon->GetComponent<RigidBody2D>();
    joint->autoConfigureDistance = false;
    joint->distance = glm::length(Vec2(balloon->transform->Position() - transform->Position()));
    joints.push_back(joint);
    balloon->GetComponent<Balloon>()->ropePosition = transform;
}

void CharacterHangerHinge::RemoveBalloon(Ref<SceneObject> balloon) {
    const auto tied =
        std::ranges::find(joints, balloon, [](const Ref<Joint2D>& joint) { return joint->connectedBody->sceneObject; });
    if (tied == joints.end()) return;
    Destroy(*tied);
    joints.erase(tied);
}

}

}
