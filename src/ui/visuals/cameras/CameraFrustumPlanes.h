#pragma once

#include "engine/base/Math.h"

#include <array>
#include <span>

namespace WendraGame {

class Camera;

/// The planes and corners of a camera's view, and tests of points against them.
namespace CameraFrustumPlanes {

enum Side { TOP, BOTTOM, RIGHT, LEFT, FAR, NEAR };

/// Indexed by Side; every normal points into the view.
using Planes = std::array<Plane, 6>;

struct FrustumPoints {
    Vec3 farLeftTop{0};
    Vec3 farRightTop{0};
    Vec3 farLeftBottom{0};
    Vec3 farRightBottom{0};
    Vec3 nearLeftTop{0};
    Vec3 nearRightTop{0};
    Vec3 nearLeftBottom{0};
    Vec3 nearRightBottom{0};
};

/// The corners are all zero unless they are asked of a perspective camera.
FrustumPoints CalculateFrustumPlanes(const Camera& camera, Planes& planes, bool calculateFrustumCorners);

/// A point on a plane is inside.
bool IsInsideFrustum(const Camera& camera, Vec3 point);
bool IsInsideFrustum(Vec3 point, std::span<const Plane> planes);

/// Ignores depth, so a point behind the camera can count as visible.
bool IsPointVisibleInViewPort(const Camera& camera, Vec3 point);

}

}
