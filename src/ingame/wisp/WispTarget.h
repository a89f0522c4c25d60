#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

/// Marks the place on an answer where the wisp hovers.
class WispTarget : public Component {
public:
    static void Describe(Description<WispTarget>& d);

    /// The wisp circles at a radius between these.
    float wispHoverMinDistance = 0.2f;
    float wispHoverMaxDistance = 0.25f;
    Vec3 positionOffset{0};
};

}
