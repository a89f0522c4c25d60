/*
 * Fits scene objects to what a camera or the screen shows, by turning viewport or pixel positions
 * at a given depth into world units. Mesh scales, sprite sizes and wall positions are worked out
 * again in each update or physics step, so they follow the camera. The forced camera shape and the
 * screen fractions rely on ResolutionChange instead: those components listen while enabled and
 * stop listening when disabled.
 */
#include "ui/layout/ViewFitters.h"

#include "core/math/VectorExtensions.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"

namespace WendraGame {

WENDRA_COMPONENT(ScaleToView);

void ScaleToView::Describe(Description<ScaleToView>& d) {
    d.Field("targetCamera", &ScaleToView::targetCamera);
    d.Field("targetType", &ScaleToView::targetType);
}

void ScaleToView::OnFixedUpdate() {
    if (!targetCamera) return;
    const float depth = transform->Position().z - targetCamera->transform->Position().z;
    if (targetType == ScaleTargetType::MESH) {
        // Opposite corners of the view at the object's depth, subtracted, give its width and
        // height in world units.
        const Vec2 view =
            targetCamera->ViewportToWorldPoint({1, 1, depth}) - targetCamera->ViewportToWorldPoint({0, 0, depth});
        // The scale multiplies the mesh's own size, so that size is divided out: a view of 16 by 9
        // over a mesh of 2 by 2 needs a scale of 8 by 4.5.
        transform->SetLocalScale({view / Vec2(GetComponent<MeshRenderer>()->LocalBounds().size), 1});
    } else if (targetCamera->orthographic) {
        GetComponent<BoxCollider2D>()->size = targetCamera->HalfViewSize(depth) * 2.0f;
    } else {
        Log::Warning("Not implemented...");
    }
}

WENDRA_COMPONENT(ForceCameraAspectRatio);

void ForceCameraAspectRatio::Describe(Description<ForceCameraAspectRatio>& d) {
    d.Field("aspectRatioFromCamera", &ForceCameraAspectRatio::aspectRatioFromCamera);
}

void ForceCameraAspectRatio::FixAspect() {
    const Ref<Camera> camera = GetComponent<Camera>();
    // The shape is copied, not linked: a later change of the other camera comes across only at the
    // next call.
    if (camera && aspectRatioFromCamera) camera->fixedAspect = aspectRatioFromCamera->Aspect();
}

void ForceCameraAspectRatio::OnEnable() {
    ResolutionChange::Instance().AttachListener(this, &ForceCameraAspectRatio::FixAspect, true);
}

void ForceCameraAspectRatio::OnDisable() {
    ResolutionChange::DetachListener(this, &ForceCameraAspectRatio::FixAspect);
}

WENDRA_COMPONENT(CoverView);

void CoverView::Describe(Description<CoverView>& d) {
    d.Field("view", &CoverView::view);
}

void CoverView::OnLateUpdate() {
    const Ref<Camera> camera = view ? view : Camera::Main();
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    if (!camera || !renderer || !renderer->sprite) return;
    const float depth = transform->Position().z - camera->transform->Position().z;
    const Vec2 covered = camera->ViewportToWorldPoint({1, 1, depth}) - camera->ViewportToWorldPoint({0, 0, depth});
    const Vec2 own = renderer->sprite->Size();
    // Guards the divisions below. Written as a negation so that a NaN size returns here too.
    if (!(own.x > 0 && own.y > 0 && covered.x > 0 && covered.y > 0)) return;
    // The larger ratio fills both directions. For a sprite of 4 by 3 in a view of 16 by 9 the
    // ratios are 4 and 3, so it becomes 16 by 12 and 1.5 units are cut off at the top and at the
    // bottom.
    const Vec2 size = own * std::max(covered.x / own.x, covered.y / own.y);
    if (renderer->size != size) renderer->size = size;
}

WENDRA_COMPONENT(AbsoluteScale);

void AbsoluteScale::Describe(Description<AbsoluteScale>& d) {
    d.Field("absoluteScale", &AbsoluteScale::absoluteScale);
}

void AbsoluteScale::OnUpdate() {
    // With a local scale of one, the world scale read next is that of the parents alone. It also
    // stays in force when a parent's scale is zero or negative, which cannot be divided out.
    transform->SetLocalScale(Math::ONE);
    const Vec3 inherited = transform->WorldScale();
    if (inherited.x > 0 && inherited.y > 0 && inherited.z > 0) transform->SetLocalScale(absoluteScale / inherited);
}

WENDRA_COMPONENT(ScreenPercentagePositioner);

void ScreenPercentagePositioner::Describe(Description<ScreenPercentagePositioner>& d) {
    d.Field("targetTransform", &ScreenPercentagePositioner::targetTransform);
    d.Field("cam", &ScreenPercentagePositioner::cam);
    d.Field("horizontalPos", &ScreenPercentagePositioner::horizontalPos);
    d.Field("verticalPos", &ScreenPercentagePositioner::verticalPos);
}

void ScreenPercentagePositioner::OnEnable() {
    ResolutionChange::Instance().AttachListener(this, &ScreenPercentagePositioner::ResolutionChanged, true);
    needToUpdate = true;
}

void ScreenPercentagePositioner::OnDisable() {
    ResolutionChange::DetachListener(this, &ScreenPercentagePositioner::ResolutionChanged);
}

void ScreenPercentagePositioner::OnLateUpdate() {
    constexpr float TOLERANCE = 0.01f;
    // Measured from the last placement, not the last frame, so slow drift adds up: at 0.004 a
    // frame the target moves in the third frame.
    const Vec2 change = glm::abs(Vec2(horizontalPos, verticalPos) - lastPos);
    if (needToUpdate || change.x > TOLERANCE || change.y > TOLERANCE) UpdatePosition();
}

void ScreenPercentagePositioner::UpdatePosition() {
    // The request and the fractions are settled before the checks below, so a missing camera or
    // target does not cause a new try in each frame.
    needToUpdate = false;
    lastPos = {horizontalPos, verticalPos};
    if (!cam) cam = Camera::Main();
    if (!cam || !targetTransform) return;
    // The plane z = 0 lies minus the camera's z in front of it: 10 units for a camera at z = -10.
    const Vec3 place = cam->ViewportToWorldPoint({lastPos, -cam->transform->Position().z});
    targetTransform->SetPosition(WithZ(place, targetTransform->Position().z));
}

WENDRA_COMPONENT(WallPositioner);

void WallPositioner::Describe(Description<WallPositioner>& d) {
    d.Field("camera", &WallPositioner::camera);
    d.Field("target", &WallPositioner::target);
    d.Field("x", &WallPositioner::x);
    d.Field("y", &WallPositioner::y);
}

void WallPositioner::OnUpdate() {
    const float z = target->Position().z;
    // Pixels of the whole screen, not of the camera's viewport: x = 0.5 on a screen 1920 wide is
    // 960.
    const Vec3 onScreen(x * Screen::Width(), y * Screen::Height(), z - camera->transform->Position().z);
    transform->SetPosition(WithZ(camera->ScreenToWorldPoint(onScreen), z));
}

}
