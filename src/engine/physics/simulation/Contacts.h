#pragma once

#include "engine/physics/PhysicsListener.h"

#include <functional>

namespace WendraGame {

class LayerCollisions;

/// Gathers what touched during a step, and afterwards tells the listeners what has changed since the step before.
class Contacts {
public:
    /// `normal` points from the second collider to the first.
    void Report(CollisionShape& first, CollisionShape& second, Vec3 point = {}, Vec3 normal = {});
    void Dispatch();

private:
    struct Touch {
        Collision collision;
        bool isTrigger = false;
    };
    using Touches = std::map<std::pair<Ticket, Ticket>, Touch>;

    Touches current;
    Touches previous;
};

bool MayTouch(const CollisionShape& first, const CollisionShape& second, const LayerCollisions& layers);

/// Calls the listeners on an active object. One that throws is logged.
void TellListeners(Ref<SceneObject> object, const std::function<void(PhysicsListener&)>& tell);

}
