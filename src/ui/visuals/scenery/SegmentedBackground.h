#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Camera;

/// An endless background: its segments lie end to end from the origin, and each jumps by the length of the whole row
/// to stay near a moving camera. They are measured once, at start.
class SegmentedBackground : public Component {
public:
    static void Describe(Description<SegmentedBackground>& d);

    /// The segment that is now farthest along the axis, or none. `bounds` gets its box in the original row.
    Ref<SceneObject> GetLastSegment(Bounds& bounds) const;

    std::vector<Ref<SceneObject>> backgroundSegments;
    Ref<Camera> backgroundCamera;
    bool isVertical = false;

private:
    void OnStart() override;
    void OnLateUpdate() override;
    void PlaceSegments(float around);
    int AxisIndex() const { return isVertical ? 1 : 0; }

    std::vector<Bounds> segmentBounds;
    float segmentSizeSum = 0;
    Vec3 oldCameraPosition{0};
};

}
