#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Roster.h"
#include "engine/scene/Component.h"

#include <set>

namespace WendraGame {

/// What 2D and 3D colliders share. A collider belongs to the nearest body on or above its object, and stands still
/// when there is none.
class CollisionShape : public Component {
public:
    static void Describe(Description<CollisionShape>& d);

    virtual Bounds WorldBounds() const = 0;

    /// Lasts until either of the two is disabled.
    void IgnoreCollision(Ref<CollisionShape> other, bool ignore = true);
    bool Ignores(const CollisionShape& other) const { return ignored.contains(other.ticket); }

    /// A trigger reports overlaps and pushes nothing.
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;

    Ticket ticket = 0;
    /// Grows whenever what it ignores changes.
    int ignoreRevision = 0;

protected:
    void OnDisable() override { ignored.clear(); }

private:
    std::set<Ticket> ignored;
};

}
