#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Roster.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <optional>

namespace WendraGame {

struct BodyPose {
    Vec3 position{0};
    Quat rotation = Math::NO_ROTATION;

    bool operator==(const BodyPose&) const = default;
};

/// What 2D and 3D bodies share. A body moves its transform; when anything else moves the transform, the body is put
/// there at the next step and keeps its velocity.
class PhysicsBody : public Component {
public:
    static void Describe(Description<PhysicsBody>& d);

    /// Where the simulation has it; an interpolated transform is up to one step behind.
    Vec3 Position() const;
    /// Travels there during the next step, pushing what lies in between if it is kinematic.
    void MovePosition(Vec3 position);

    bool IsSleeping() const { return state.sleeping; }
    void Sleep() { state.sleeping = true; }
    void WakeUp();

    float mass = 1;
    /// The share of its velocity lost per second.
    float drag = 0;
    float angularDrag = 0.05f;
    /// Moved only by its transform and by MovePosition.
    bool isKinematic = false;
    /// Smooths the transform between steps.
    bool interpolate = true;

    /// The simulation's own bookkeeping.
    struct State {
        BodyPose previous;
        BodyPose current;
        /// The transform as it was last written or seen, in the world and under its parent.
        BodyPose shown;
        BodyPose shownLocal;
        bool teleported = false;
        std::optional<Vec3> destination;
        /// From the object's origin, along its own axes.
        Vec3 centerOfMass{0};
        /// Gathered for the next step.
        Vec3 force{0};
        Vec3 torque{0};
        Vec3 angularImpulse{0};
        bool sleeping = false;
        float stillTime = 0;
    } state;
    Ticket ticket = 0;

    float SafeMass() const { return std::max(mass, 0.0001f); }
    /// Takes over whatever the game did to the transform since Show.
    void FollowTransform();
    /// Puts the transform `blend` of the way from the previous step to the current one.
    void Show(float blend);

protected:
    void OnEnable() override;
    void OnDisable() override;

    bool TakesForces() const { return ticket && !isKinematic; }
    Vec3 LeverTo(Vec3 point) const;

private:
    void RememberShown();
};

}
