#pragma once

#include "engine/scene/SceneObject.h"

namespace WendraGame {

class Mesh;
class MeshRenderer;

/// On a hat's "ClipMesh" object: only the hair over this rectangle of the plane is pressed down.
class HairClipperArea : public Component {
public:
    static void Describe(Description<HairClipperArea>& d);

    bool TestClipArea(Vec3 worldPosition, const Plane& clipPlane) const;

    /// Half its size along the object's right and up.
    float areaRadiusX = 1;
    float areaRadiusY = 1;
};

/// Presses the hair that would stick through a hat down onto the hat's plane, and lets it up again. It does so after
/// the frame's updates, and is enabled only while it has that to do.
class HairClipper : public Component {
public:
    /// The plane is the one that `clipMeshTransform` faces.
    void ClipMesh(Ref<Transform> clipMeshTransform, Ref<Transform> hairTransform);
    void RestoreMesh();
    /// Forgets the clip of hair that is gone.
    void ResetHair();
    /// Whether hair is clipped or about to be.
    bool HoldsClip() const { return sourceMesh || scheduledClip == ScheduledClip::Clip; }

protected:
    void OnLateUpdate() override;

private:
    enum class ScheduledClip { None, Clip, Restore };

    void Clip();
    void Restore();
    void Forget();

    ScheduledClip scheduledClip = ScheduledClip::None;
    Ref<Transform> clipTransform;
    Ref<MeshRenderer> target;
    /// The unclipped hair; null while nothing is clipped.
    std::shared_ptr<Mesh> sourceMesh;
};

}
