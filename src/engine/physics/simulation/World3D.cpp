/*
 * Advances the 3D physics by mirroring the registered bodies, colliders and joints into a Bullet
 * world, running it in slices and reading the results back. Simulate goes through the shared
 * Simulation, whose step calls World3D::Step and then sends out the contacts. Joints that gave way
 * are gathered in a list during the step, and Simulate destroys them and tells their listeners
 * once it is over. Lengths are in metres within the Bullet world and in units outside it.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/simulation/Link3D.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace WendraGame {

namespace {

/// In metres.
constexpr float TOUCHING_DISTANCE = 0.01f;
constexpr int SLICES_WITH_JOINTS = 2;

// Holds a reference, as the joint may be destroyed by a contact callback before its turn comes.
struct BrokenJoint {
    Ref<Joint> joint;
    float force;
};

std::vector<BrokenJoint> brokenJoints;

// Bullet asks this for the parts of compound shapes, so layers are decided part by part and not
// for a whole body. A shape without a collider is let through.
bool ShapesMayTouch(const btCollisionShape* first, const btCollisionShape* second) {
    const Collider* a = Shape3D::ColliderOf(*first);
    const Collider* b = Shape3D::ColliderOf(*second);
    return !a || !b || MayTouch(*a, *b, Physics::layerCollisions);
}

// An object with a user pointer is a body, whose part is picked by index; without one, the shape
// itself leads to its collider and the index is ignored.
Collider& ColliderAt(const btCollisionObject& object, int partIndex) {
    const auto* body = static_cast<const Body3D*>(object.getUserPointer());
    return body ? body->ColliderAt(partIndex) : *Shape3D::ColliderOf(*object.getCollisionShape());
}

/// Finds what overlaps a trigger, which is not itself in the world.
struct OverlapSearch final : btCollisionWorld::ContactResultCallback {
    OverlapSearch(const Body3D* carrier, Contacts& contacts) : carrier(carrier), contacts(contacts) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Replaces Bullet's own group filter, so layers have to be checked when a result arrives.
        return static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer() != carrier;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                             const btCollisionObjectWrapper* second, int, int secondIndex) override {
        Collider& a = ColliderAt(*first->getCollisionObject(), firstIndex);
        Collider& b = ColliderAt(*second->getCollisionObject(), secondIndex);
        // Bullet also reports points that are merely close, with a distance above zero; these are
        // no overlap.
        if (point.getDistance() <= 0 && MayTouch(a, b, Physics::layerCollisions)) contacts.Report(a, b);
        return 0;
    }

    /// The trigger's own body. When it has none, all scenery is passed over likewise.
    const Body3D* carrier;
    Contacts& contacts;
};

/// A collider in the simulation: a part of a body, a piece of scenery, or a trigger.
struct ColliderEntry {
    // The world keeps the address of `object`, so an entry must never be copied; the map builds it
    // in place.
    explicit ColliderEntry(btCollisionWorld& world) : world(world) {}
    ColliderEntry(const ColliderEntry&) = delete;
    ~ColliderEntry() { LeaveScenery(); }

    void LeaveScenery() {
        // The broadphase handle is set only while the object is in the world, so this may be
        // called at any time.
        if (object.getBroadphaseHandle()) world.removeCollisionObject(&object);
    }

    btCollisionWorld& world;
    std::shared_ptr<Shape3D> shape;
    /// Unused by a part of a body.
    btCollisionObject object;
    // Looked up anew in each Mirror; null for scenery and for a trigger without a body.
    Body3D* body = nullptr;
};

class World3D {
public:
    World3D() {
        // These hooks are global to Bullet, not part of this world.
        gCompoundChildShapePairCallback = gCompoundCompoundChildShapePairCallback = ShapesMayTouch;
        // The bouncier side decides: 0.8 against 0 gives 0.8, where Bullet's usual product would
        // give 0.
        gCalculateCombinedRestitutionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
            return std::max(a->getRestitution(), b->getRestitution());
        };
        world.getSolverInfo().m_numIterations = 20;
        // Impacts slower than 0.4 units a second, 4 metres a second here, don't bounce.
        world.getSolverInfo().m_restitutionVelocityThreshold = 0.4f * METRES_PER_UNIT;
    }

    void Step(float seconds, Contacts& contacts) {
        Mirror();
        // The most demanding body sets the number for all. If one needs 3, the slices end at 1/3,
        // 2/3 and the whole of the step.
        int slices = links.empty() ? 1 : SLICES_WITH_JOINTS;
        for (const auto& [ticket, body] : bodies)
            slices = std::max(slices, body.SlicesNeeded(seconds));
        for (int i = 1; i <= slices; ++i) {
            RunSlice(seconds / static_cast<float>(slices), static_cast<float>(i) / static_cast<float>(slices));
            // Looked for after each slice, as a touch can begin and end within one step.
            FindContacts(contacts);
        }
        FindOverlaps(contacts);

        for (auto& [ticket, body] : bodies)
            body.Pull();
        for (auto& [ticket, link] : links) {
            if (link.brokenBy) brokenJoints.push_back({&link.joint, *link.brokenBy});
        }
    }

private:
    /// A body that has left goes last, when nothing hangs on it any more.
    void Mirror() {
        // Zero would switch sleeping off altogether in Bullet, hence the lower limit.
        gDeactivationTime = std::max(Physics::timeToSleep, 0.001f);
        const bool layersChanged = std::exchange(layers, Physics::layerCollisions) != Physics::layerCollisions;
        // Bodies come first because Find expects each registered body in the map. Colliders
        // follow, since they collect the parts that the bodies need before their Push.
        for (const auto& [ticket, body] : Roster<RigidBody>::All())
            bodies.try_emplace(ticket, world, *body);

        // Compared before new colliders are added, so a smaller size can only mean that some have
        // left.
        const size_t before = colliders.size();
        DropDeparted<Collider>(colliders);
        bool disturbed = colliders.size() != before;
        for (const auto& [ticket, collider] : Roster<Collider>::All())
            disturbed |= MirrorCollider(*collider, colliders.try_emplace(ticket, world).first->second);

        for (const auto& [ticket, body] : Roster<RigidBody>::All()) {
            if (disturbed) body->WakeUp();
            bodies.at(ticket).Push(layersChanged);
        }
        MirrorJoints();
        DropDeparted<RigidBody>(bodies);
    }

    /// True when scenery has changed, so that a sleeping body may have lost its footing.
    bool MirrorCollider(Collider& collider, ColliderEntry& entry) {
        const Solid solid = collider.WorldSolid();
        entry.body = Find(collider.AttachedBody());
        const Ticket body = entry.body ? entry.body->component.ticket : 0;
        // The body's ticket is part of the test, so a collider that moves to another body, or to
        // none, gets a new shape.
        const bool reshaped = !entry.shape || !entry.shape->StillFits(solid, body);
        if (reshaped) {
            // The object must be out of the world before its shape is exchanged. It goes back in
            // below only if it is still scenery.
            entry.LeaveScenery();
            entry.shape = std::make_shared<Shape3D>(collider, solid, body);
            entry.object.setCollisionShape(entry.shape->native.get());
            ApplySurface(entry.object, collider);
        }
        // There is nothing to place, but a new entry of this kind may stand for scenery that has
        // just vanished, so the change is still reported.
        if (!entry.shape->native) return reshaped;

        const btTransform place = ToMetres({solid.position, solid.rotation});
        if (entry.body) {
            // The collider's place as seen from its body: unrotated, a body at 30 and a collider
            // at 50 give 20. Triggers are not made parts, so they push nothing.
            const btTransform inBody = ToMetres(entry.body->component.state.current).inverseTimes(place);
            if (!collider.isTrigger) entry.body->nextParts.push_back({entry.shape, inBody});
        } else if (!reshaped && SamePlace(place, entry.object.getWorldTransform())) {
            return false;
        }
        // A trigger stays outside the world, and FindOverlaps tests it at this place.
        entry.object.setWorldTransform(place);
        if (entry.body || collider.isTrigger) return false;

        if (reshaped) {
            world.addCollisionObject(&entry.object);
            // Bullet skips a pair when neither side is active, so a sleeping body that rests on
            // scenery costs no contact tests.
            entry.object.setActivationState(ISLAND_SLEEPING);
        }
        return true;
    }

    void MirrorJoints() {
        DropDeparted<Joint>(links);
        for (const auto& [ticket, joint] : Roster<Joint>::All()) {
            Body3D* own = Find(joint->GetComponent<RigidBody>());
            Body3D* other = Find(joint->connectedBody);
            // A joint whose other body was destroyed or switched off hangs loose; it does not take hold of the world.
            if (own && own != other && (other || joint->connectedBody.IsUnset()))
                links.try_emplace(ticket, world, *joint).first->second.Follow(*own, other, ground);
            else
                links.erase(ticket);
        }
    }

    // A body with ticket 0 counts as none. For any other, `at` throws unless Mirror has already
    // added it.
    Body3D* Find(Ref<RigidBody> body) { return body && body->ticket ? &bodies.at(body->ticket) : nullptr; }

    void RunSlice(float seconds, float progress) {
        for (auto& [ticket, body] : bodies)
            body.PrepareSlice(seconds, progress);
        // With zero substeps Bullet takes the given time as one single step, without dividing it
        // or carrying a remainder over.
        world.stepSimulation(seconds, 0);
        for (auto& [ticket, link] : links)
            link.CheckLoad();
    }

    void FindContacts(Contacts& contacts) {
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                // A point further off than the limit still counts if it passed on an impulse, as a
                // quick bounce may have parted again by the end of the slice.
                if (point.getDistance() > TOUCHING_DISTANCE && point.getAppliedImpulse() == 0) continue;
                contacts.Report(
                    ColliderAt(*manifold.getBody0(), point.m_index0), ColliderAt(*manifold.getBody1(), point.m_index1),
                    FromBullet(point.getPositionWorldOnB()) / METRES_PER_UNIT, FromBullet(point.m_normalWorldOnB));
            }
        }
    }

    void FindOverlaps(Contacts& contacts) {
        for (auto& [ticket, entry] : colliders) {
            // The shape is set for every entry by now, because Mirror has visited each collider
            // left in the map.
            if (!entry.shape->collider.isTrigger || !entry.shape->native) continue;
            OverlapSearch search(entry.body, contacts);
            world.contactTest(&entry.object, search);
        }
    }

    // The world holds pointers to the four members before it, so they must be declared first and
    // thereby outlive it. Links, colliders and bodies come after the world and are gone before it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Never added to the world; it stands in as the other side of joints that are tied to no body.
    btRigidBody ground{0, nullptr, nullptr};
    std::map<Ticket, Body3D> bodies;
    std::map<Ticket, ColliderEntry> colliders;
    std::map<Ticket, Link3D> links;
    LayerCollisions layers;
};

Simulation<RigidBody, World3D> simulation;

}

void Physics::Simulate(float seconds) {
    simulation.Step(seconds);
    // The list is emptied before any listener runs, so one that sets off another step can't
    // disturb this loop.
    for (const BrokenJoint& broken : std::exchange(brokenJoints, {})) {
        if (!broken.joint) continue;
        // Fetched first, as the joint can't be asked once it is destroyed. Listeners then find it
        // already gone.
        const Ref<SceneObject> object = broken.joint->sceneObject;
        DestroyNow(broken.joint);
        TellListeners(object, [&](PhysicsListener& listener) { listener.OnJointBreak(broken.force); });
    }
}

void Physics::Interpolate(float blend) {
    simulation.Show(blend);
}

}
