#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/simulation/BulletMath.h"
#include "engine/physics/simulation/Simulation.h"

#include <btBulletDynamicsCommon.h>

namespace WendraGame {

inline btTransform ToMetres(const BodyPose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position * METRES_PER_UNIT));
}

inline bool SamePlace(const btTransform& a, const btTransform& b) {
    const btMatrix3x3 turn = a.getBasis() - b.getBasis();
    return a.getOrigin().distance(b.getOrigin()) < SAME_LENGTH * METRES_PER_UNIT &&
           turn[0].length() + turn[1].length() < 0.001f;
}

/// The simulated shape of a Collider, made anew whenever the collider changes in anything but its place.
class Shape3D {
public:
    /// Null for a shape that is not one of ours, such as a single triangle.
    static Collider* ColliderOf(const btCollisionShape& shape);

    Shape3D(Collider& collider, const Solid& solid, Ticket body);

    bool StillFits(const Solid& solid, Ticket body) const;
    /// Half its thickness where it is thinnest, in metres.
    float Thinness() const;

    Collider& collider;
    /// Null while the collider has no size.
    std::unique_ptr<btCollisionShape> native;

private:
    struct Settings {
        Ticket body = 0;
        Solid::Kind kind = Solid::Kind::Box;
        std::shared_ptr<TriangleTree> mesh;
        int layer = 0;
        int ignoreRevision = 0;
        bool isTrigger = false;
        float friction = 0;
        float bounciness = 0;

        bool operator==(const Settings&) const = default;
    };

    Settings SettingsOf(const Solid& solid, Ticket body) const;

    Settings settings;
    Vec3 extents;
};

/// Gives an object a collider's surface.
void ApplySurface(btCollisionObject& object, const Collider& collider);

}
