/*
 * Describes the fields that 2D and 3D colliders share and keeps the pairs that ignore each other.
 */
#include "engine/physics/CollisionShape.h"

#include "engine/scene/Description.h"

namespace WendraGame {

void CollisionShape::Describe(Description<CollisionShape>& d) {
    d.Base<Component>();
    d.Field("isTrigger", &CollisionShape::isTrigger);
    d.Field("friction", &CollisionShape::friction);
    d.Field("bounciness", &CollisionShape::bounciness);
}

void CollisionShape::IgnoreCollision(Ref<CollisionShape> other, bool ignore) {
    // A ticket of 0 cannot be recorded. Stopping when nothing would change keeps both revisions
    // still, and both sets are updated together so either side can be asked.
    if (!ticket || !other->ticket || Ignores(*other) == ignore) return;
    if (ignore) {
        ignored.insert(other->ticket);
        other->ignored.insert(ticket);
    } else {
        ignored.erase(other->ticket);
        other->ignored.erase(ticket);
    }
    ++ignoreRevision;
    ++other->ignoreRevision;
}

}
