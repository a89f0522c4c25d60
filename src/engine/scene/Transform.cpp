/*
 * Stores a local position, rotation and scale and derives the world pose from them on demand.
 * Setters mark the cached matrix stale here and on all descendants, and LocalToWorld rebuilds it
 * on the next read, after the parent's. World setters convert their value into the parent's space
 * and pass it to the local setters, so they end in the same invalidation.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

Vec3 DivideOrZero(Vec3 value, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis)
        value[axis] = scale[axis] == 0 ? 0 : value[axis] / scale[axis];
    return value;
}

}

WENDRA_COMPONENT(Transform);

void Transform::Describe(Description<Transform>& d) {
    d.Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition);
    d.Property("rotation", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
    d.Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
    d.Operation("SetActive", &Transform::SetObjectActive);
}

void Transform::SetObjectActive(bool active) {
    sceneObject->SetActive(active);
}

void Transform::SetLocalPosition(Vec3 value) {
    if (std::exchange(localPosition, value) != value) Invalidate();
}

void Transform::SetLocalRotation(Quat value) {
    if (value == localRotation) return;
    // Kept at unit length because the conjugate serves as the inverse elsewhere, which holds for
    // unit quaternions only.
    localRotation = glm::normalize(value);
    Invalidate();
}

Vec3 Transform::LocalEulerAngles() const {
    return Math::EulerAngles(localRotation);
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(Math::Euler(degrees));
}

void Transform::SetLocalScale(Vec3 value) {
    if (std::exchange(localScale, value) != value) Invalidate();
}

Vec3 Transform::Position() const {
    return LocalToWorld()[3];
}

void Transform::SetPosition(Vec3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

Quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat value) {
    // World rotation is parent times local, so the parent's conjugate on the left leaves the local
    // part.
    SetLocalRotation(parent ? glm::conjugate(parent->Rotation()) * value : value);
}

Vec3 Transform::EulerAngles() const {
    return Math::EulerAngles(Rotation());
}

void Transform::SetEulerAngles(Vec3 degrees) {
    SetRotation(Math::Euler(degrees));
}

Vec3 Transform::WorldScale() const {
    if (!parent) return localScale;
    // Taking the rotation back out leaves the scale on the diagonal; any skew off it is dropped.
    // An unrotated scale of (1, 3, 1) under a parent of (2, 1, 1) gives (2, 3, 1).
    const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(Rotation())) * glm::mat3(LocalToWorld());
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

Vec3 Transform::Right() const {
    return TransformDirection(Math::RIGHT);
}

Vec3 Transform::Up() const {
    return TransformDirection(Math::UP);
}

Vec3 Transform::Forward() const {
    return TransformDirection(Math::FORWARD);
}

void Transform::Translate(Vec3 offset) {
    SetPosition(Position() + offset);
}

void Transform::Rotate(Vec3 degrees) {
    // Multiplied on the right, the turn happens in the object's own frame.
    SetLocalRotation(localRotation * Math::Euler(degrees));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = Math::AngleAxis(degrees, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vec3 point, Vec3 up) {
    if (point != Position()) SetRotation(Math::LookRotation(point - Position(), up));
}

Vec3 Transform::TransformPoint(Vec3 point) const {
    return LocalToWorld() * Vec4(point, 1);
}

Vec3 Transform::TransformVector(Vec3 vector) const {
    return LocalToWorld() * Vec4(vector, 0);
}

Vec3 Transform::TransformDirection(Vec3 direction) const {
    return Rotation() * direction;
}

Vec3 Transform::InverseTransformPoint(Vec3 point) const {
    // Undoes the ancestors first, then position, rotation and scale. For a root at (1, 0, 0),
    // unrotated and scaled by 2, the world point (5, 0, 0) becomes (5 - 1) / 2 = 2 on x.
    if (parent) point = parent->InverseTransformPoint(point);
    return DivideOrZero(glm::conjugate(localRotation) * (point - localPosition), localScale);
}

Vec3 Transform::InverseTransformVector(Vec3 vector) const {
    if (parent) vector = parent->InverseTransformVector(vector);
    return DivideOrZero(glm::conjugate(localRotation) * vector, localScale);
}

Vec3 Transform::InverseTransformDirection(Vec3 direction) const {
    return glm::conjugate(Rotation()) * direction;
}

const Mat4& Transform::LocalToWorld() const {
    if (std::exchange(stale, false)) {
        const Mat4 local = Math::TRS(localPosition, localRotation, localScale);
        localToWorld = parent ? parent->LocalToWorld() * local : local;
        ++version;
    }
    return localToWorld;
}

Mat4 Transform::WorldToLocal() const {
    // Each column is where an axis or the origin lands, so an axis scaled to zero gives 0 where a
    // matrix inversion would fail.
    return {Vec4(InverseTransformVector(Math::RIGHT), 0), Vec4(InverseTransformVector(Math::UP), 0),
            Vec4(InverseTransformVector(Math::FORWARD), 0), Vec4(InverseTransformPoint(Math::ZERO), 1)};
}

uint32_t Transform::Version() const {
    // A change is counted only when the matrix is rebuilt, so that is forced first; several
    // changes between two calls add one.
    LocalToWorld();
    return version;
}

void Transform::Attach(Transform* newParent, bool keepWorldPose) {
    if (!keepWorldPose) {
        keptWorldPose = false;
        parent = newParent;
        Invalidate();
        return;
    }
    // Read before the parent changes, while they still give the old world pose.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    Attach(newParent, false);
    keptWorldPose = true;
    SetPosition(position);
    SetRotation(rotation);
    // With a local scale of one, WorldScale shows what the ancestors contribute. To keep a world
    // scale of 6 under a parent of 2, it reads 2 here and the local scale becomes 3.
    SetLocalScale(Math::ONE);
    SetLocalScale(DivideOrZero(scale, WorldScale()));
}

void Transform::Invalidate() {
    // A stale transform has only stale descendants, because a rebuild refreshes the parent first,
    // so the walk can stop there.
    if (std::exchange(stale, true) || !sceneObject) return;
    for (const auto& child : sceneObject->ChildList())
        child->transform->Invalidate();
}

}
