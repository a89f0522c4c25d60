#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

/// Where a scene object is: relative to its parent ("local") and in the world. Left-handed, y up, z forward;
/// angles are degrees and read back in [0, 360). The hierarchy itself belongs to SceneObject.
class Transform final : public Component {
public:
    /// "position", "rotation" (Euler angles) and "scale", all local.
    static void Describe(Description<Transform>& d);

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 value);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat value);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 value);
    void SetUniformScale(float value) { SetLocalScale(Vec3(value)); }

    Vec3 Position() const;
    void SetPosition(Vec3 value);
    Quat Rotation() const;
    void SetRotation(Quat value);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    /// The scale in the world; approximate under a rotated parent that is scaled unevenly.
    Vec3 WorldScale() const;

    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;

    /// Moves along the world's axes.
    void Translate(Vec3 offset);
    /// Turns about the object's own axes.
    void Rotate(Vec3 degrees);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 point, Vec3 up = Vec3(0, 1, 0));

    /// From local space to the world. Directions ignore position and scale, vectors only position.
    Vec3 TransformPoint(Vec3 point) const;
    Vec3 TransformVector(Vec3 vector) const;
    Vec3 TransformDirection(Vec3 direction) const;
    /// From the world to local space. An axis that is scaled to nothing gives 0.
    Vec3 InverseTransformPoint(Vec3 point) const;
    Vec3 InverseTransformVector(Vec3 vector) const;
    Vec3 InverseTransformDirection(Vec3 direction) const;

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    /// Differs from its earlier values whenever the pose in the world may have changed: a key for caches.
    uint32_t Version() const;

    /// The parent object's transform; empty for a root.
    Ref<Transform> Parent() const { return parent; }
    /// Whether it kept its pose in the world, rather than its local one, when it last got a new parent.
    bool KeptWorldPose() const { return keptWorldPose; }

private:
    friend class SceneObject;

    void Attach(Transform* newParent, bool keepWorldPose);
    void Invalidate();
    /// Files call this on an object, through the one component that every object has.
    void SetObjectActive(bool active);

    Vec3 localPosition{0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1};
    Transform* parent = nullptr;
    bool keptWorldPose = false;
    mutable Mat4 localToWorld{1};
    /// When set, it is set on every descendant too.
    mutable bool stale = true;
    mutable uint32_t version = 0;
};

}
