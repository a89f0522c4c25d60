/*
 * Builds the six planes that bound a camera's view and tests points against them. Two
 * cross-sections, at the near and far clip distances, supply the points; each side plane is
 * spanned by a line joining them and one edge direction. The camera overload of IsInsideFrustum
 * recomputes the planes on each call, so many points are cheaper to test with planes calculated
 * once.
 */
#include "ui/visuals/cameras/CameraFrustumPlanes.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace WendraGame::CameraFrustumPlanes {
namespace {

/// The view's cross-section at some distance: its middle, and the steps from there to its right and top edges.
struct Slice {
    Slice(const Camera& camera, float distance) {
        const Transform& eye = *camera.transform;
        const Vec2 half = camera.HalfViewSize(distance);
        center = eye.Position() + eye.Forward() * distance;
        right = eye.Right() * half.x;
        up = eye.Up() * half.y;
    }

    // x and y run from -1 to 1 across the slice: At(-1, 1) is its left top corner, At(0, 1) the
    // middle of its top edge.
    Vec3 At(float x, float y) const { return center + right * x + up * y; }

    Vec3 center;
    Vec3 right;
    Vec3 up;
};

}

FrustumPoints CalculateFrustumPlanes(const Camera& camera, Planes& planes, bool calculateFrustumCorners) {
    const Transform& eye = *camera.transform;
    const Slice near(camera, camera.nearClip);
    const Slice far(camera, camera.farClip);
    // The sign of `edge` decides which way the normal faces. It must point into the view, because
    // the inside test rejects negative distances.
    const auto side = [&](float x, float y, Vec3 edge) {
        return Plane::Through(Math::Normalized(glm::cross(far.At(x, y) - near.At(x, y), edge)), far.At(x, y));
    };
    planes[TOP] = side(0, 1, -eye.Right());
    planes[BOTTOM] = side(0, -1, eye.Right());
    planes[RIGHT] = side(1, 0, eye.Up());
    planes[LEFT] = side(-1, 0, -eye.Up());
    planes[FAR] = Plane::Through(-eye.Forward(), far.center);
    planes[NEAR] = Plane::Through(eye.Forward(), near.center);

    if (!calculateFrustumCorners || camera.orthographic) return {};
    return {far.At(-1, 1),  far.At(1, 1),  far.At(-1, -1),  far.At(1, -1),
            near.At(-1, 1), near.At(1, 1), near.At(-1, -1), near.At(1, -1)};
}

bool IsInsideFrustum(const Camera& camera, Vec3 point) {
    Planes planes;
    CalculateFrustumPlanes(camera, planes, false);
    return IsInsideFrustum(point, planes);
}

// With no planes nothing rejects the point, so an empty span counts as inside.
bool IsInsideFrustum(Vec3 point, std::span<const Plane> planes) {
    return std::ranges::none_of(planes, [point](const Plane& plane) { return plane.DistanceTo(point) < 0; });
}

bool IsPointVisibleInViewPort(const Camera& camera, Vec3 point) {
    const Vec3 viewport = camera.WorldToViewportPoint(point);
    return viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
}

}
