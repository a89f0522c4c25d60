#include "engine/physics/Physics2D.h"
#include "engine/physics/simulation/Fixture2D.h"
#include "engine/physics/simulation/Link2D.h"

namespace WendraGame {

namespace {

/// Two halves of a step keep chains taut and double the library's speed limit, to 20 units a second.
constexpr int SUBSTEPS = 2;
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

/// Finds what overlaps a trigger. The library would report only the overlaps that involve a dynamic body.
struct OverlapSearch final : b2QueryCallback {
    OverlapSearch(b2Fixture& trigger, Contacts& contacts) : trigger(trigger), contacts(contacts) {}

    bool ReportFixture(b2Fixture* other) override {
        Collider2D& first = Fixture2D::ColliderOf(trigger);
        Collider2D& second = Fixture2D::ColliderOf(*other);
        if (other->GetBody() != trigger.GetBody() && MayTouch(first, second, Physics2D::layerCollisions) &&
            b2TestOverlap(trigger.GetShape(), 0, other->GetShape(), 0, trigger.GetBody()->GetTransform(),
                          other->GetBody()->GetTransform()))
            contacts.Report(first, second);
        return true;
    }

    b2Fixture& trigger;
    Contacts& contacts;
};

class World2D final : b2ContactFilter, b2ContactListener {
public:
    World2D() {
        const b2BodyDef fixed;
        scenery = world.CreateBody(&fixed);
        origin = world.CreateBody(&fixed);
        // Its own sleep has a fixed delay, so the bodies decide; one that touches a waking body is woken again.
        world.SetAllowSleeping(false);
        world.SetAutoClearForces(false);
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    void Step(float seconds, Contacts& found) {
        contacts = &found;
        Mirror(seconds);
        for (int i = 0; i < SUBSTEPS; ++i)
            world.Step(seconds / SUBSTEPS, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        world.ClearForces();

        for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
            if (contact->IsTouching()) BeginContact(contact);
        }
        FindOverlaps();
        for (auto& [ticket, body] : bodies)
            body.Pull(seconds);
    }

private:
    /// A body that has left goes last, when nothing hangs on it any more.
    void Mirror(float seconds) {
        for (const auto& [ticket, body] : Roster<RigidBody2D>::All())
            bodies.try_emplace(ticket, world, *body).first->second.PushPose();
        bool disturbed = MirrorSettings();
        disturbed |= MirrorColliders();
        for (const auto& [ticket, body] : Roster<RigidBody2D>::All()) {
            if (disturbed) body->state.sleeping = false;
            bodies.at(ticket).PushMotion(seconds);
        }
        MirrorJoints();
        DropDeparted<RigidBody2D>(bodies);
    }

    /// This and the next return whether a sleeping body may have lost its footing.
    bool MirrorSettings() {
        if (world.GetGravity() == ToMetres(Physics2D::gravity) && layers == Physics2D::layerCollisions) return false;
        world.SetGravity(ToMetres(Physics2D::gravity));
        if (std::exchange(layers, Physics2D::layerCollisions) != Physics2D::layerCollisions) {
            for (auto& [ticket, fixture] : fixtures)
                std::ranges::for_each(fixture.parts, &b2Fixture::Refilter);
        }
        return true;
    }

    bool MirrorColliders() {
        const size_t before = fixtures.size();
        DropDeparted<Collider2D>(fixtures);
        bool changed = fixtures.size() != before;
        for (const auto& [ticket, collider] : Roster<Collider2D>::All()) {
            Body2D* body = Find(collider->AttachedBody());
            changed |= fixtures[ticket].Follow(*collider, body ? body->native : *scenery) && !collider->isTrigger;
        }
        return changed;
    }

    void MirrorJoints() {
        DropDeparted<Joint2D>(links);
        for (const auto& [ticket, joint] : Roster<Joint2D>::All()) {
            Body2D* own = Find(joint->GetComponent<RigidBody2D>());
            Body2D* other = Find(joint->connectedBody);
            // A joint whose other body was destroyed or switched off hangs loose; it does not take hold of the world.
            if (own && own != other && (other || joint->connectedBody.IsUnset()))
                links[ticket].Follow(*joint, *own, other ? other->native : *origin);
            else
                links.erase(ticket);
        }
    }

    Body2D* Find(Ref<RigidBody2D> body) { return body && body->ticket ? &bodies.at(body->ticket) : nullptr; }

    void FindOverlaps() {
        for (auto& [ticket, fixture] : fixtures) {
            for (b2Fixture* part : fixture.parts) {
                if (!part->IsSensor() || !part->GetBody()->IsEnabled()) continue;
                OverlapSearch search(*part, *contacts);
                world.QueryAABB(&search, part->GetAABB(0));
            }
        }
    }

    bool ShouldCollide(b2Fixture* first, b2Fixture* second) override {
        return !first->IsSensor() && !second->IsSensor() &&
               MayTouch(Fixture2D::ColliderOf(*first), Fixture2D::ColliderOf(*second), layers);
    }

    void BeginContact(b2Contact* contact) override {
        b2WorldManifold manifold{};
        contact->GetWorldManifold(&manifold);
        Collider2D& second = Fixture2D::ColliderOf(*contact->GetFixtureB());
        contacts->Report(second, Fixture2D::ColliderOf(*contact->GetFixtureA()),
                         Vec3(FromMetres(manifold.points[0]), second.transform->Position().z),
                         Vec3(manifold.normal.x, manifold.normal.y, 0));
    }

    b2World world{{0, 0}};
    /// One holds the colliders that have no body, the other the joints to the world.
    b2Body* scenery = nullptr;
    b2Body* origin = nullptr;
    std::map<Ticket, Body2D> bodies;
    std::map<Ticket, Fixture2D> fixtures;
    std::map<Ticket, Link2D> links;
    LayerCollisions layers;
    Contacts* contacts = nullptr;
};

Simulation<RigidBody2D, World2D> simulation;

}

void Physics2D::Simulate(float seconds) {
    simulation.Step(seconds);
}

void Physics2D::Interpolate(float blend) {
    simulation.Show(blend);
}

}
