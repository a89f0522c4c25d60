/*
 * Moves a box through the scene by shortening its step, one axis at a time, to the gap before the
 * nearest wall. Move first gathers the bounds of the blocking colliders, then lets Allowed trim x
 * and after it y. Because gaps are measured rather than overlaps, a long step does not jump over a
 * thin wall.
 */
#include "engine/charactermover/CharacterMover.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {
namespace {

struct Box {
    Vec2 min;
    Vec2 max;
};

/// How far a box can go along one axis before it meets `wall`; `step` when the wall is not in its way.
float Allowed(const Box& box, const Box& wall, int axis, float step) {
    const int other = 1 - axis;
    // Touching edges do not count as being in the way, so a box resting flush on a floor can slide
    // along it.
    if (box.max[other] <= wall.min[other] || box.min[other] >= wall.max[other]) return step;
    // With the right edge at 1, a wall from 1.3 and a step of 0.5, 0.3 is left. A wall that the
    // box already overlaps fails both tests and does not hold it.
    if (step > 0 && box.max[axis] <= wall.min[axis]) return std::min(step, wall.min[axis] - box.max[axis]);
    if (step < 0 && box.min[axis] >= wall.max[axis]) return std::max(step, wall.max[axis] - box.min[axis]);
    return step;
}

}

WENDRA_COMPONENT(CharacterMover);

void CharacterMover::Describe(Description<CharacterMover>& d) {
    d.Field("size", &CharacterMover::size);
    d.Field("center", &CharacterMover::center);
    d.Field("blockingLayers", &CharacterMover::blockingLayers);
}

CollisionFlags CharacterMover::Move(Vec3 step) {
    std::vector<Box> walls;
    if (blockingLayers.bits != 0) {
        for (const Ref<Collider2D>& collider : FindComponents<Collider2D>()) {
            if (!collider->Enabled() || collider->isTrigger || collider->sceneObject == sceneObject ||
                !blockingLayers.Contains(collider->sceneObject->layer))
                continue;
            const Bounds bounds = collider->WorldBounds();
            // Walls are upright boxes, so a tilted or round collider blocks with its whole bounds.
            walls.push_back({Vec2(bounds.Min()), Vec2(bounds.Max())});
        }
    }
    const Vec3 start = transform->Position();
    Box box{Vec2(start) + center - size * 0.5f, Vec2(start) + center + size * 0.5f};
    Vec2 moved(step);
    int flags = 0;
    for (const int axis : {0, 1}) {
        float allowed = moved[axis];
        for (const Box& wall : walls)
            allowed = Allowed(box, wall, axis, allowed);
        if (allowed != moved[axis])
            flags |= axis == 0         ? static_cast<int>(CollisionFlags::Sides)
                     : moved[axis] > 0 ? static_cast<int>(CollisionFlags::Above)
                                       : static_cast<int>(CollisionFlags::Below);
        moved[axis] = allowed;
        // The y pass must see the box where the x pass left it.
        box.min[axis] += allowed;
        box.max[axis] += allowed;
    }
    transform->SetPosition(start + Vec3(moved, step.z));
    collisionFlags = static_cast<CollisionFlags>(flags);
    // Only a shortened downward step grounds the figure; a move without one clears the flag, even
    // on a floor.
    grounded = (flags & static_cast<int>(CollisionFlags::Below)) != 0;
    return collisionFlags;
}

}
