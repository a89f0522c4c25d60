#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace WendraGame {

/// Which sides of a figure a move was stopped on.
WENDRA_ENUM(CollisionFlags, int, None = 0, Sides = 1, Above = 2, Below = 4);

/// Moves a figure by the steps it is given, as a character is moved rather than thrown: no body, no gravity and no
/// momentum of its own. The figure is a box around its object's position, which is stopped flush against the solid 2D
/// colliders of `blockingLayers` (none by default), sideways first and then up or down.
class CharacterMover : public Component {
public:
    static void Describe(Description<CharacterMover>& d);

    /// Moves the object, as far as the blocking colliders let it, and says where it was stopped.
    CollisionFlags Move(Vec3 step);
    bool IsGrounded() const { return grounded; }

    /// The figure's width and height in world units.
    Vec2 size{0.2f, 0.2f};
    /// Its middle, from the object's position.
    Vec2 center{0, 0};
    LayerMask blockingLayers{0};
    /// Where the last move was stopped.
    CollisionFlags collisionFlags = CollisionFlags::None;

private:
    bool grounded = false;
};

}
