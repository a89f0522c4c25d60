#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class SpriteRenderer;

/// Stretches and turns its sprite, whose pivot must be at its left edge, into a line from the object to a point.
/// A line of no length is hidden.
class SpriteLineRenderer : public Component {
public:
    WENDRA_NESTED_ENUM(Space, int32_t, World, Self);

    static void Describe(Description<SpriteLineRenderer>& d);

    /// In world units.
    float lineWidth = 0.05f;
    /// A place in the world or, relative to Self, an offset in the parent's space.
    Vec3 endPoint{0};
    Space relativeTo = Space::World;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    bool Stretch(Vec3 line);
    void Collapse();

    Ref<SpriteRenderer> renderer;
    Vec2 spriteSize{1};
    bool wasZero = false;
};

}
