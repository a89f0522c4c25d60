/*
 * Keeps the list of enabled cameras and does the geometry of a view: its pixel rectangle,
 * matrices, culling volume, and conversions between world, viewport and screen points. PixelRect
 * gives Aspect its proportions, Aspect feeds HalfViewSize, and the projection and point
 * conversions build on those, so a change to the target's size or to rect reaches them at the next
 * call. OnEnable and OnDisable maintain the list that Main and All read.
 */
#include "engine/render/Camera.h"

#include "engine/base/Exceptions.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"

#include <glm/gtc/matrix_transform.hpp>

namespace WendraGame {

WENDRA_COMPONENT(Camera);

namespace {

// A reference to a vector that is never deleted, so it outlasts static destruction. It stands in
// order of enabling, and a camera enabled again goes to the end, which decides whom Main finds
// first.
auto& enabledCameras = *new std::vector<Ref<Camera>>;

}

// A point is inside when -w <= x, y, z <= w in clip space, so each plane is the matrix's last row
// plus or minus another row. Transposing makes glm's columns readable as rows.
Frustum::Frustum(const Mat4& worldToClip) {
    const Mat4 rows = glm::transpose(worldToClip);
    for (int axis = 0; axis < 3; axis++) {
        planes[2 * axis] = rows[3] + rows[axis];
        planes[2 * axis + 1] = rows[3] - rows[axis];
    }
}

// Tests the box's corner furthest along each inward normal. With normal (1, 0, 0), distance 5,
// centre x -6 and extent 2, -6 + 5 + 2 = 1, so it touches. NaN fails the comparison and touches
// nothing.
bool Frustum::Touches(const Bounds& bounds) const {
    const Vec3 extents = glm::abs(bounds.Extents());
    return std::ranges::all_of(planes, [&](const Vec4& plane) {
        const Vec3 normal(plane);
        return glm::dot(normal, bounds.center) + plane.w + glm::dot(glm::abs(normal), extents) >= 0;
    });
}

void Camera::Describe(Description<Camera>& d) {
    d.Base<Component>();
    // Ahead of the scene's other components, whose OnCreate may look for it.
    d.Priority(-1000);
    d.Field("orthographic", &Camera::orthographic);
    d.Field("orthographicSize", &Camera::orthographicSize);
    d.Field("fieldOfView", &Camera::fieldOfView);
    d.Field("nearClip", &Camera::nearClip);
    d.Field("farClip", &Camera::farClip);
    d.Field("depth", &Camera::depth);
    d.Field("cullingMask", &Camera::cullingMask);
    d.Field("clear", &Camera::clear);
    d.Field("backgroundColor", &Camera::backgroundColor);
    d.Field("rect", &Camera::rect);
}

Ref<Camera> Camera::Main() {
    const auto found = std::ranges::find_if(
        enabledCameras, [](const Ref<Camera>& camera) { return camera->sceneObject->tag == "MainCamera"; });
    return found == enabledCameras.end() ? nullptr : *found;
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras = enabledCameras;
    // Sorts a copy, stably: cameras of equal depth keep their order of enabling, and the shared
    // list stays as Main needs it.
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
    return cameras;
}

void Camera::ViewAs(const Camera& other) {
    transform->SetPosition(other.transform->Position());
    transform->SetRotation(other.transform->Rotation());
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    fieldOfView = other.fieldOfView;
    nearClip = other.nearClip;
    farClip = other.farClip;
    clear = CameraClear::Color;
    backgroundColor = other.backgroundColor;
    rect = Rect{0, 0, 1, 1};
}

Rect Camera::PixelRect() const {
    const Vec2 size =
        targetTexture ? Vec2(targetTexture->Width(), targetTexture->Height()) : Vec2(Screen::Width(), Screen::Height());
    // Rounds the edges, not the size, so neighbouring views share an edge. On 101 pixels split at
    // 0.5, both round 50.5 to 51, giving widths of 51 and 50.
    return Rect::FromMinMax(glm::round(rect.Min() * size), glm::round(rect.Max() * size));
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return fixedAspect.value_or(pixels.height > 0 ? pixels.width / pixels.height : 1);
}

Mat4 Camera::ViewMatrix() const {
    return glm::translate(glm::mat4_cast(glm::inverse(transform->Rotation())), -transform->Position());
}

Mat4 Camera::ProjectionMatrix() const {
    // Left-handed with clip depth from -w to w, which the near and far planes of Frustum rely on.
    if (!orthographic) return glm::perspectiveLH_NO(fieldOfView * Math::DEG_TO_RAD, Aspect(), nearClip, farClip);
    const Vec2 half = HalfViewSize(0);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Vec2 Camera::HalfViewSize(float distance) const {
    // At 60 degrees and distance 10 this is 10 * tan(30°), about 5.77. A negative distance gives a
    // negative size in perspective.
    const float half = orthographic ? orthographicSize : distance * std::tan(fieldOfView * Math::DEG_TO_RAD / 2);
    return {half * Aspect(), half};
}

Vec3 Camera::WorldToViewportPoint(Vec3 point) const {
    const Vec3 local = transform->InverseTransformDirection(point - transform->Position());
    const Vec2 half = HalfViewSize(local.z);
    // In perspective, a point level with the camera has no place in the view; this avoids dividing
    // by zero.
    if (half.y == 0) return {0, 0, local.z};
    return {Vec2(local) / half * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
    return ViewportToScreenPoint(WorldToViewportPoint(point));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 point) const {
    const Vec3 local((Vec2(point) * 2.0f - 1.0f) * HalfViewSize(point.z), point.z);
    return transform->Position() + transform->TransformDirection(local);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 point) const {
    const Rect pixels = PixelRect();
    return {pixels.Min() + Vec2(point) * pixels.Size(), point.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(point));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 point) const {
    const Rect pixels = PixelRect();
    // At least 1 pixel, so an empty rectangle does not divide by zero.
    return {(Vec2(point) - pixels.Min()) / glm::max(pixels.Size(), 1.0f), point.z};
}

Ray Camera::ViewportPointToRay(Vec2 point) const {
    // Orthographic rays are parallel; perspective rays pass through the point at distance 1.
    const Vec3 local = orthographic ? Math::FORWARD : Vec3((point * 2.0f - 1.0f) * HalfViewSize(1), 1);
    return {ViewportToWorldPoint({point, nearClip}), transform->TransformDirection(glm::normalize(local))};
}

Ray Camera::ScreenPointToRay(Vec2 point) const {
    return ViewportPointToRay(ScreenToViewportPoint({point, 0}));
}

void Camera::Render() {
    if (!targetTexture) throw InvalidOperationException("A camera needs a target texture to be drawn on demand");
    Rendering::DrawIntoTexture(*this);
}

void Camera::OnEnable() {
    enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras, this);
}

}
