#pragma once

#include "engine/physics/CollisionShape.h"

namespace WendraGame {

struct Collision {
    Ref<CollisionShape> own;
    /// Empty once it has been destroyed.
    Ref<CollisionShape> other;
    /// Not set for a trigger.
    Vec3 point{0};
    /// Points from the other collider to the own one.
    Vec3 normal{0};
};

/// A component that also derives from this hears of the contacts, 2D or 3D, of the colliders on its object and of
/// those that belong to its object's body. The calls come after the step, so they may change or destroy anything.
class PhysicsListener {
public:
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    /// One of the two colliders is a trigger, and at least one belongs to a body.
    virtual void OnTriggerEnter(const Collision& overlap) {}
    /// At every step of an overlap, the first included.
    virtual void OnTriggerStay(const Collision& overlap) {}
    virtual void OnTriggerExit(const Collision& overlap) {}
    /// A 3D joint on this object has broken and is gone.
    virtual void OnJointBreak(float force) {}

protected:
    ~PhysicsListener() = default;
};

}
