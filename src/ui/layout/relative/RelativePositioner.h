#pragma once

#include "engine/base/Enum.h"
#include "engine/canvas/RectTransform.h"
#include "ui/layout/relative/RelativeTransformer.h"

namespace WendraGame {

WENDRA_ENUM(AnchorPoint, int32_t, TOP_LEFT, TOP_CENTER, TOP_RIGHT, CENTER_LEFT, CENTER, CENTER_RIGHT, BOTTOM_LEFT,
            BOTTOM_CENTER, BOTTOM_RIGHT);

/// Puts a point of its object's box onto a point of the reference box. A change shows late in the same frame.
class RelativePositioner : public RelativeTransformerBase {
public:
    static void Describe(Description<RelativePositioner>& d);

    /// In fractions of the reference box from its bottom left corner.
    Vec2 Position() const { return relativePosition; }
    void SetPosition(Vec2 value) { ApplyPropertyValue(relativePosition, value); }
    /// In world units.
    Vec2 Offset() const { return absoluteOffset; }
    void SetOffset(Vec2 value) { ApplyPropertyValue(absoluteOffset, value); }
    AnchorPoint Anchor() const { return anchor; }
    void SetAnchor(AnchorPoint value) { ApplyPropertyValue(anchor, value); }
    /// Room to keep on the anchor's sides of the object, in screen pixels.
    Padding PixelMargins() const { return pixelMargins; }
    void SetPixelMargins(Padding value);

    static Vec3 GetRelativePosition(Vec2 relative, const Bounds& reference);
    /// Throws for a camera that is not orthographic; without a camera there are no margins.
    static Vec3 GetAnchorPosition(AnchorPoint point, const Bounds& box, Ref<Camera> camera, const Padding& margins);

    void OrderedUpdate() override;

private:
    Vec2 relativePosition{0};
    Vec2 absoluteOffset{0};
    AnchorPoint anchor = AnchorPoint::BOTTOM_LEFT;
    Padding pixelMargins;

    Bounds oldOwnBounds;
    Bounds oldParentBounds;
    Vec3 oldAnchorPosition{0};
};

/// Whenever a target moves, shifts its object so that a camera on it sees the target at one point of its view.
class RelativeFollower : public Component {
public:
    static void Describe(Description<RelativeFollower>& d);

    Ref<Camera> targetCamera;
    /// From 0 to 1, from the bottom left corner.
    float horizontal = 0;
    float vertical = 0;
    Ref<Transform> target;

private:
    void OnCreate() override;
    void OnUpdate() override { Follow(); }
    void Follow();

    std::optional<Vec3> targetLastPosition;
    Plane targetPlane;
};

}
