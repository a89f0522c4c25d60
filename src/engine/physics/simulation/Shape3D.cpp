/*
 * Builds the Bullet shape for a collider's solid and remembers what it was built from. The
 * constructor picks the shape by kind and by whether it belongs to a body, and StillFits later
 * tells whether the same inputs would still give the same result. A pointer back to the collider
 * is stored in the shape, which is how ColliderOf finds it.
 */
#include "engine/physics/simulation/Shape3D.h"

#include "engine/physics/simulation/TriangleTree.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace {

/// In metres.
constexpr float MARGIN = 0.01f;

std::unique_ptr<btCollisionShape> MakeHull(const TriangleTree& mesh, const btVector3& scale) {
    auto hull = std::make_unique<btConvexHullShape>(&mesh.vertices[0].x, static_cast<int>(mesh.vertices.size()),
                                                    static_cast<int>(sizeof(Vec3)));
    hull->optimizeConvexHull();
    hull->setMargin(MARGIN);
    hull->setLocalScaling(scale);
    return hull;
}

std::unique_ptr<btCollisionShape> MakeShape(const Solid& solid, bool moves) {
    if (solid.extents.x * solid.extents.z == 0) return nullptr;
    const btVector3 size = ToBullet(solid.extents * METRES_PER_UNIT);
    switch (solid.kind) {
    // The extra 0.001 metres on each half extent keeps a box with no height from being entirely
    // flat.
    case Solid::Kind::Box: return std::make_unique<btBoxShape>(size + btVector3(MARGIN, MARGIN, MARGIN) / 10);
    case Solid::Kind::Sphere: return std::make_unique<btSphereShape>(size.x());
    // Bullet wants the distance between the centres of the caps: half a height of 1 and a radius
    // of 0.5 give 2 * (1 - 0.5) = 1, and the caps bring the total back to 2.
    case Solid::Kind::Capsule: return std::make_unique<btCapsuleShape>(size.x(), 2 * (size.y() - size.x()));
    default:
        if (size.y() == 0) return nullptr;
        // Bullet's triangle mesh shapes are meant for static objects, so a mesh on a body collides
        // as its convex hull.
        if (moves || solid.kind == Solid::Kind::Hull) return MakeHull(*solid.mesh, size);
        return std::make_unique<btScaledBvhTriangleMeshShape>(&solid.mesh->Shape(), size);
    }
}

}

Collider* Shape3D::ColliderOf(const btCollisionShape& shape) {
    return static_cast<Collider*>(shape.getUserPointer());
}

Shape3D::Shape3D(Collider& collider, const Solid& solid, Ticket body)
    : collider(collider), native(MakeShape(solid, body != 0)), settings(SettingsOf(solid, body)),
      extents(solid.extents) {
    if (native) native->setUserPointer(&collider);
}

Shape3D::Settings Shape3D::SettingsOf(const Solid& solid, Ticket body) const {
    return {.body = body,
            .kind = solid.kind,
            .mesh = solid.mesh,
            .layer = collider.sceneObject->layer,
            .ignoreRevision = collider.ignoreRevision,
            .isTrigger = collider.isTrigger,
            .friction = collider.friction,
            .bounciness = collider.bounciness};
}

bool Shape3D::StillFits(const Solid& solid, Ticket body) const {
    // The extents are compared with a tolerance, so rounding in the object's scale does not cause
    // a rebuild.
    return settings == SettingsOf(solid, body) && glm::distance(extents, solid.extents) < SAME_LENGTH;
}

// Needs a `native` that is not null. A box measuring 2 by 0.2 by 1 gives 0.1.
float Shape3D::Thinness() const {
    btVector3 low;
    btVector3 high;
    native->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    return size[size.minAxis()] / 2;
}

void ApplySurface(btCollisionObject& object, const Collider& collider) {
    // The library multiplies two frictions; with roots that is their geometric mean, as in 2D.
    object.setFriction(std::sqrt(std::max(collider.friction, 0.0f)));
    object.setRestitution(collider.bounciness);
}

}
