/*
 * Keeps one distance joint per balloon in `joints`, all of them added to this component's own
 * object and each connected to one balloon's body. AttachToBalloons brings that list in line with
 * the tagged balloons, and AttachBalloon sets up a single rope for it. The pause handler,
 * subscribed on creation and dropped on destruction, switches whatever ropes the list holds.
 */
#include "ingame/games/balloon/CharacterHangerHinge.h"

#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/physics/Joint2D.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

namespace balloongame {

WENDRA_COMPONENT(CharacterHangerHinge);

void CharacterHangerHinge::OnCreate() {
    joints.clear();
    if (Game::Instance()) Game::Instance()->PauseEvent.AddUnique(this, &CharacterHangerHinge::OnPause);
}

void CharacterHangerHinge::OnDestroy() {
    if (!Game::Exited() && Game::Instance()) Game::Instance()->PauseEvent.Remove(this, &CharacterHangerHinge::OnPause);
}

void CharacterHangerHinge::OnPause(bool paused, PauseCause) {
    for (const Ref<Joint2D>& joint : joints)
        if (joint) joint->SetEnabled(!paused);
}

void CharacterHangerHinge::RemoveBalloon(Ref<SceneObject> balloon) {
    const Ref<RigidBody2D> body = balloon->GetComponent<RigidBody2D>();
    // Walks from the back, so an erase shifts only entries already visited.
    for (size_t i = joints.size(); i-- > 0;) {
        if (joints[i]->connectedBody != body) continue;
        Destroy(joints[i]);
        joints.erase(joints.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Balloons and ropes are paired by index: with five ropes and three balloons, the first three are
// retied and the last two destroyed.
void CharacterHangerHinge::AttachToBalloons(float radius) {
    const std::vector<Ref<SceneObject>> balloons = SceneObject::FindAllWithTag(GameObjectType::INGAME);
    for (size_t i = 0; i < balloons.size(); ++i) {
        if (i < joints.size()) {
            const Ref<DistanceJoint2D> rope = joints[i].As<DistanceJoint2D>();
            if (!rope) throw InvalidCastException("A balloon's rope must be a DistanceJoint2D");
            AttachBalloon(balloons[i], radius, rope);
        } else {
            joints.push_back(AttachBalloon(balloons[i], radius));
        }
    }
    while (joints.size() > balloons.size()) {
        Destroy(joints.back());
        joints.pop_back();
    }
}

Ref<DistanceJoint2D> CharacterHangerHinge::AttachBalloon(Ref<SceneObject> balloon, float radius,
                                                         Ref<DistanceJoint2D> joint) {
    if (!joint) joint = sceneObject->AddComponent<DistanceJoint2D>();
    joint->connectedBody = balloon->GetComponent<RigidBody2D>();
    const Ref<Transform> body = balloon->transform;
    joint->connectedAnchor = Vec2(body->InverseTransformPoint(body->Position() - radius * glm::normalize(body->Up())));
    // For an upright balloon straight overhead, its centre 3 away and `radius` 0.5, the rope is
    // 2.5 long and ends at the balloon's bottom.
    joint->distance = glm::length(balloon->transform->Position() - transform->Position()) - radius;
    joint->anchor = Vec2(0);
    joint->autoConfigureDistance = false;
    return joint;
}

void CharacterHangerHinge::DestroyJoints() {
    while (!joints.empty()) {
        Destroy(joints.back());
        joints.pop_back();
    }
}

}

}
