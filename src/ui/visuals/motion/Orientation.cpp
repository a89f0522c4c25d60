/*
 * Holds rotations in the late update, and scales bones once at start. FaceCamera first makes,
 * adjusts or removes its pivot, then turns whatever Pivot gives it, so a change of `createPivot`
 * takes hold in the same frame. The upright and frozen kinds write a fixed world rotation each
 * frame, over whatever the parents' turning gave the object.
 */
#include "ui/visuals/motion/Orientation.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// Where each SpriteAlignment lies, in half sizes from the middle.
constexpr Vec2 ALIGNMENT_POINTS[] = {{0, 0}, {-1, 1},  {0, 1},  {1, 1},  {-1, 0},
                                     {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}};

}

WENDRA_COMPONENT(FaceCamera);

void FaceCamera::Describe(Description<FaceCamera>& d) {
    d.Field("facingCamera", &FaceCamera::facingCamera);
    d.Field("createPivot", &FaceCamera::createPivot);
    d.Field("pivotPoint", &FaceCamera::pivotPoint);
    d.Field("facingAxle", &FaceCamera::facingAxle);
    d.Field("inverseFacing", &FaceCamera::inverseFacing);
    d.Field("orthographic", &FaceCamera::orthographic);
}

Ref<Transform> FaceCamera::Pivot() const {
    return pivotObject ? pivotObject->transform : transform;
}

void FaceCamera::OnEnable() {
    if (!facingCamera) facingCamera = Camera::Main();
}

void FaceCamera::OnLateUpdate() {
    if (createPivot)
        KeepPivot();
    else if (pivotObject)
        RemovePivot();
    if (facingCamera) Pivot()->SetRotation(Facing());
}

void FaceCamera::OnDestroy() {
    Destroy(pivotObject);
}

void FaceCamera::KeepPivot() {
    if (!pivotObject) pivotObject = GameObjectExtensions::Wrap(sceneObject, sceneObject->name + " - Pivot");
    const Vec2 halfSize = GameObjectExtensions::GetBounds(sceneObject, false, false).Extents();
    // Shifts the object so that the chosen point lies on the pivot: BottomCenter is (0, -1), so
    // half sizes of (2, 3) give a local place of (0, 3). The enum's value is the index into the
    // table, so both must keep the same order.
    transform->SetLocalPosition({-ALIGNMENT_POINTS[static_cast<int>(pivotPoint)] * halfSize, 0});
}

void FaceCamera::RemovePivot() {
    // Moves the object out first, since a child would be destroyed with its parent.
    sceneObject->SetParent(pivotObject->Parent());
    transform->SetPosition(pivotObject->transform->Position());
    Destroy(std::exchange(pivotObject, nullptr));
}

Quat FaceCamera::Facing() const {
    const Transform& eye = *facingCamera->transform;
    // Points away from the camera: with the camera at (0, 0, -10) and the object at (3, 0, 0), the
    // direction by position is (3, 0, 10).
    Vec3 direction = orthographic ? eye.Forward() : transform->Position() - eye.Position();
    if (inverseFacing) direction = -direction;
    switch (facingAxle) {
    case FacingAxle::X: return Math::FromToRotation(Math::RIGHT, direction);
    // Without x, the turn is about the x axis alone.
    case FacingAxle::Y: return Math::FromToRotation(Math::UP, {0, direction.y, direction.z});
    case FacingAxle::Z: break;
    }
    return Math::LookRotation(direction);
}

WENDRA_COMPONENT(StayUpright);
WENDRA_COMPONENT(FreezeRotation);
WENDRA_COMPONENT(PreventTurning);
WENDRA_COMPONENT(ScaleBones);

void ScaleBones::BoneScale::Describe(Description<BoneScale>& d) {
    d.Field("bone", &BoneScale::bone);
    d.Field("scale", &BoneScale::scale);
}

void ScaleBones::Describe(Description<ScaleBones>& d) {
    d.Field("root", &ScaleBones::root);
    d.Field("boneScales", &ScaleBones::boneScales);
}

void ScaleBones::OnStart() {
    if (!root) return;
    for (const BoneScale& entry : boneScales) {
        // A name that isn't found is skipped. A bone listed twice gets both factors, so 2 and 3
        // make 6.
        if (const auto bone = TransformExtensions::FindTransformInChildrenIgnoreCase(root, entry.bone))
            bone->transform->SetLocalScale(bone->transform->LocalScale() * entry.scale);
    }
}

}
