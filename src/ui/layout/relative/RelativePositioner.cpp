/*
 * Moves objects to places worked out from other things. RelativePositioner brings an anchor point
 * of its own box onto a point of a reference box, and does so again only when a box, the anchor or
 * a property has changed. RelativeFollower reacts to its target's movement and steps back from it
 * along a camera's view ray.
 */
#include "ui/layout/relative/RelativePositioner.h"

#include "core/math/VectorExtensions.h"
#include "engine/base/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

bool Differ(Vec3 a, Vec3 b) {
    // A squared length, so differences up to 0.0001 units count as none.
    constexpr float DIFF_LIMIT = 1e-8f;
    return Math::SqrMagnitude(a - b) > DIFF_LIMIT;
}

bool Differ(const Bounds& a, const Bounds& b) {
    return Differ(a.center, b.center) || Differ(a.size, b.size);
}

float UnitsPerPixel(Ref<Camera> camera) {
    if (!camera) return 0;
    if (!camera->orthographic) throw NotSupportedException("Relative positions need an orthographic camera");
    // The orthographic size is half the view's height: a size of 5 on 1000 pixels makes 0.01 units
    // a pixel. Without a camera the unit is 0 and pixel margins vanish.
    return 2 * camera->orthographicSize / camera->PixelHeight();
}

}

WENDRA_COMPONENT(RelativePositioner);

void RelativePositioner::Describe(Description<RelativePositioner>& d) {
    d.Base<RelativeTransformerBase>();
    d.Field("position", &RelativePositioner::relativePosition, &RelativePositioner::PropertyChanged);
    d.Field("offset", &RelativePositioner::absoluteOffset, &RelativePositioner::PropertyChanged);
    // The anchor and margins need no callback here, as OrderedUpdate compares the anchor position
    // they lead to.
    d.Field("anchor", &RelativePositioner::anchor);
    d.Field("pixelMargins", &RelativePositioner::pixelMargins);
}

void RelativePositioner::SetPixelMargins(Padding value) {
    pixelMargins = value;
    PropertyChanged();
}

Vec3 RelativePositioner::GetRelativePosition(Vec2 relative, const Bounds& reference) {
    // (0, 0) is the lower left corner and (1, 1) the upper right. In a box from x = 2 to 10, 0.25
    // gives 4.
    return {Vec2(reference.Min()) + Vec2(reference.size) * relative, 0};
}

Vec3 RelativePositioner::GetAnchorPosition(AnchorPoint point, const Bounds& box, Ref<Camera> camera,
                                           const Padding& margins) {
    const float unit = UnitsPerPixel(camera);
    if (!IsDefined(point)) return Math::ZERO;
    // Margins push the outer anchors away from the box, so the object stops that far short of the
    // goal; the middle ones ignore them.
    const float columns[] = {box.Min().x - margins.left * unit, box.center.x, box.Max().x + margins.right * unit};
    const float rows[] = {box.Max().y + margins.top * unit, box.center.y, box.Min().y - margins.bottom * unit};
    // Relies on the anchor points being numbered row by row from the top left: 5 is column 2 of
    // row 1, the middle of the right edge.
    const int index = static_cast<int>(point);
    return {columns[index % 3], rows[index / 3], 0};
}

void RelativePositioner::OrderedUpdate() {
    const Bounds reference = ParentBounds();
    const Bounds own = OwnBounds();
    // The anchor moves by itself when a pixel changes size, as in a resize that keeps the screen's shape.
    const Vec3 anchorPosition = GetAnchorPosition(anchor, own, RenderingCamera(), pixelMargins);
    // The flag is tested first so that it is cleared in every call; later in the chain, a changed
    // box would leave it set.
    if (!std::exchange(changedViaProperty, false) && !Differ(reference, oldParentBounds) &&
        !Differ(own, oldOwnBounds) && !Differ(anchorPosition, oldAnchorPosition))
        return;

    oldParentBounds = reference;
    oldOwnBounds = own;
    oldAnchorPosition = anchorPosition;
    const Vec3 goal = GetRelativePosition(relativePosition, reference) + Vec3(absoluteOffset, 0);
    // Both points have z = 0, so the move has no depth.
    transform->Translate(goal - anchorPosition);
    // The box kept by the reader dates from before the move.
    OwnBoundsReader().Invalidate();
}

WENDRA_COMPONENT(RelativeFollower);

void RelativeFollower::Describe(Description<RelativeFollower>& d) {
    d.Field("targetCamera", &RelativeFollower::targetCamera);
    d.Field("horizontal", &RelativeFollower::horizontal);
    d.Field("vertical", &RelativeFollower::vertical);
    d.Field("target", &RelativeFollower::target);
}

void RelativeFollower::OnCreate() {
    // The plane stays where the target was at creation; Follow measures against it later.
    targetPlane = Plane::Through(Math::BACK, target->Position());
    Follow();
}

void RelativeFollower::Follow() {
    const Vec3 position = target->Position();
    // Only a move of the target counts; a new camera pose or new fractions wait for one.
    if (std::exchange(targetLastPosition, position) == position) return;
    const Ray ray = targetCamera->ViewportPointToRay({horizontal, vertical});
    const float approach = glm::dot(ray.direction, targetPlane.normal);
    // The length of the ray from the camera to the plane. At 10 units from it, a ray (0.6, 0, 0.8)
    // is 12.5 long, so the object goes 7.5 to the left of the target. A ray parallel to the plane
    // never meets it and counts as 0.
    const float distance = approach == 0 ? 0 : -targetPlane.DistanceTo(ray.origin) / approach;
    transform->SetPosition(WithZ(position - ray.direction * distance, transform->Position().z));
}

}
