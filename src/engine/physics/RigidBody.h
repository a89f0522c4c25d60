#pragma once

#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsBody.h"

namespace WendraGame {

struct DataNode;
struct ReadContext;

/// Some of the world's axes. In a file: their letters, such as `xz`, or `none`.
struct Axes {
    bool x = false;
    bool y = false;
    bool z = false;

    static constexpr Axes All() { return {true, true, true}; }
    static Axes FromData(const DataNode& node, const ReadContext& context);

    bool operator==(const Axes&) const = default;
};

/// A body that moves and turns in space.
class RigidBody : public PhysicsBody {
public:
    static void Describe(Description<RigidBody>& d);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    Vec3 velocity{0};
    /// Both in radians per second.
    Vec3 angularVelocity{0};
    float maxAngularVelocity = 7;
    bool useGravity = true;
    Axes freezePosition;
    Axes freezeRotation;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}
