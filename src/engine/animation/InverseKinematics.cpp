/*
 * Bends a figure that is already posed so that it looks at a goal and its hands reach theirs.
 * Solve turns the spine and head first and then each arm, and every change to a bone goes through
 * Turn, which notes the rotation before and after. Undo uses those notes to take the bends back.
 */
#include "engine/animation/InverseKinematics.h"

#include "engine/scene/Description.h"

namespace WendraGame {

namespace {

/// Where the elbow must be for the hand to reach the target, or to point at it when it is too far.
Vec3 PlaceElbow(Vec3 shoulder, Vec3 elbow, Vec3 hand, Vec3 target, Vec3 bendHint) {
    // With lengths 3 and 4 and a target 5 away, forward is (25 + 9 - 16) / 10 = 1.8 and the elbow
    // lies 2.4 aside. A target 9 away is clamped to 7, which gives 3 and 0: a straight arm.
    const float upper = glm::distance(shoulder, elbow);
    const float lower = glm::distance(elbow, hand);
    const float reach = Math::Clamp(glm::distance(shoulder, target), std::abs(upper - lower), upper + lower);
    if (reach <= 0) return elbow;

    const Vec3 along = Math::Normalized(target - shoulder);
    // Keeps the elbow on the side it is bent to now; the hint decides when the arm is nearly
    // straight.
    const Vec3 aside = Math::Normalized(Math::ProjectOnPlane(Math::Normalized(elbow - shoulder) + bendHint, along));
    const float forward = (reach * reach + upper * upper - lower * lower) / (2 * reach);
    // Rounding can push the difference just below 0, and the root of that would be NaN.
    return shoulder + along * forward + aside * std::sqrt(std::max(upper * upper - forward * forward, 0.0f));
}

/// The turn from one gaze to another that does not tilt the head sideways.
Quat GazeTurn(Vec3 from, Vec3 to, Vec3 up) {
    return Math::LookRotation(to, up) * glm::conjugate(Math::LookRotation(from, up));
}

}

void Skeleton::Describe(Description<Skeleton>& d) {
    d.Field("spine", &Skeleton::spine);
    d.Field("head", &Skeleton::head);
    d.Field("leftHand", &Skeleton::leftHand);
    d.Field("rightHand", &Skeleton::rightHand);
}

void InverseKinematics::Solve(Ref<SceneObject> figure, const Skeleton& skeleton, const IKGoals& goals) {
    LookAt(figure, skeleton, goals.lookAt);
    Reach(figure, skeleton.leftHand, goals.leftHand);
    Reach(figure, skeleton.rightHand, goals.rightHand);
}

void InverseKinematics::Undo() {
    // Goes backwards, so a bone turned twice returns through both steps. One whose rotation has
    // been set by something else since is left as it is.
    for (; !bends.empty(); bends.pop_back()) {
        const Bend& bend = bends.back();
        if (bend.bone && bend.bone->LocalRotation() == bend.after) bend.bone->SetLocalRotation(bend.before);
    }
}

Ref<Transform> InverseKinematics::Bone(Ref<SceneObject> figure, const std::string& name) {
    // Bones are remembered by name alone, so one solver must serve one figure. A name that was not
    // found is searched for again each time.
    Ref<Transform>& bone = bones[name];
    if (bone) return bone;
    if (const Ref<SceneObject> found = figure->FindDescendant(name)) bone = found->transform;
    return bone;
}

void InverseKinematics::Turn(Ref<Transform> bone, Quat turn, float weight) {
    if (!bone || weight <= 0) return;
    const Quat before = bone->LocalRotation();
    bone->SetRotation(Math::Slerp(Math::NO_ROTATION, turn, weight) * bone->Rotation());
    bends.push_back({bone, before, bone->LocalRotation()});
}

void InverseKinematics::LookAt(Ref<SceneObject> figure, const Skeleton& skeleton, const LookAtGoal& goal) {
    const Ref<Transform> head = goal.weight > 0 ? Bone(figure, skeleton.head) : nullptr;
    if (!head || goal.position == head->Position()) return;

    const Vec3 ahead = figure->transform->Forward();
    const Vec3 up = figure->transform->Up();
    // A clampWeight of 0 allows the full 180 degrees, 0.5 allows 90, and 1 keeps the gaze straight
    // ahead.
    const Vec3 gaze = Math::RotateTowards(ahead, goal.position - head->Position(), 180 * (1 - goal.clampWeight));
    Turn(Bone(figure, skeleton.spine), GazeTurn(ahead, gaze, up), goal.weight * goal.bodyWeight);
    // Forward is read after the spine has turned, so the head adds only what is still lacking.
    Turn(head, GazeTurn(head->Forward(), gaze, up), goal.weight * goal.headWeight);
}

void InverseKinematics::Reach(Ref<SceneObject> figure, const std::string& handName, const HandGoal& goal) {
    if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) return;
    const Ref<Transform> hand = Bone(figure, handName);
    const Ref<Transform> forearm = hand ? hand->Parent() : nullptr;
    const Ref<Transform> arm = forearm ? forearm->Parent() : nullptr;
    if (!arm) return;

    if (goal.positionWeight > 0) {
        const Vec3 target = Math::Lerp(hand->Position(), goal.position, goal.positionWeight);
        const Vec3 shoulder = arm->Position();
        const Vec3 backAndDown = (figure->transform->Forward() + figure->transform->Up()) * -0.5f;
        const Vec3 elbow =
            PlaceElbow(shoulder, forearm->Position(), hand->Position(), target, backAndDown * goal.positionWeight);
        Turn(arm, Math::FromToRotation(forearm->Position() - shoulder, elbow - shoulder));
        // Turning the arm has moved the forearm and the hand, so their positions are read anew.
        Turn(forearm, Math::FromToRotation(hand->Position() - forearm->Position(), target - forearm->Position()));
    }
    // Comes last, because the turns above carry the hand along and change its rotation.
    Turn(hand, goal.rotation * glm::conjugate(hand->Rotation()), goal.rotationWeight);
}

}
