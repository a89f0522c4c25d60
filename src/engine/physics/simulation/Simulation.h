#pragma once

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/simulation/Contacts.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <memory>

namespace WendraGame {

/// The libraries' tolerances suit things of about a metre, and ours are often a twentieth of a unit.
inline constexpr float METRES_PER_UNIT = 10;

/// Lengths that differ by less than this count as unchanged; it hides the rounding of transforms.
inline constexpr float SAME_LENGTH = 0.0001f;

/// Drops the entries of components that have left their roster.
template <class Component, class Entry>
void DropDeparted(std::map<Ticket, Entry>& entries) {
    std::erase_if(entries, [](const auto& entry) { return !Roster<Component>::All().contains(entry.first); });
}

/// The part of a step that 2D and 3D share: transforms in, the world's own step, transforms out, callbacks. The world
/// exists only while there is a body.
template <class Body, class World>
class Simulation {
public:
    void Step(float seconds) {
        if (!(seconds > 0)) return;
        if (Roster<Body>::All().empty()) {
            if (std::exchange(world, nullptr)) contacts.Dispatch();
            return;
        }
        if (!world) world = std::make_unique<World>();

        Show(1);
        for (const auto& [depth, ticket, body] : parentsFirst)
            body->state.previous = body->state.current;
        world->Step(seconds, contacts);
        for (const auto& [depth, ticket, body] : parentsFirst)
            Finish(*body);
        contacts.Dispatch();
    }

    void Show(float blend) {
        parentsFirst.clear();
        for (const auto& [ticket, body] : Roster<Body>::All()) {
            body->FollowTransform();
            parentsFirst.emplace_back(DepthOf(*body), ticket, body);
        }
        if (!std::ranges::is_sorted(parentsFirst)) std::ranges::sort(parentsFirst);
        for (const auto& [depth, ticket, body] : parentsFirst)
            body->Show(blend);
    }

private:
    static int DepthOf(const Body& body) {
        int depth = 0;
        for (Ref<Transform> above = body.transform->Parent(); above; above = above->Parent())
            ++depth;
        return depth;
    }

    static void Finish(Body& body) {
        body.state.force = body.state.torque = body.state.angularImpulse = Vec3(0);
        body.state.destination.reset();
        body.state.teleported = false;
        body.Show(1);
    }

    std::unique_ptr<World> world;
    Contacts contacts;
    std::vector<std::tuple<int, Ticket, Body*>> parentsFirst;
};

}
