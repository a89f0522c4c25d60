/*
 * Flattens hair under a hat by swapping the renderer's mesh for a pressed copy, and swaps the
 * source mesh back afterwards. ClipMesh and RestoreMesh only schedule work and enable the
 * component; OnLateUpdate carries it out and disables the component again. The source mesh is kept
 * between the two, and its presence marks hair as clipped. A HairClipperArea beside the plane
 * limits the effect to a rectangle.
 */
#include "avatar/model/HairClipper.h"

#include "engine/base/Log.h"
#include "engine/render/mesh/DetailLevels.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(HairClipperArea);
WENDRA_COMPONENT(HairClipper);

namespace {

// How far past the plane a pressed vertex ends up, so that it does not lie exactly in it.
constexpr float CLEARANCE = 0.001f;

/// What is wrong with the vertex; null when nothing is.
const char* SanityCheckVertex(Vec3 vertex) {
    if (glm::any(glm::isnan(vertex))) return "NaN";
    if (glm::any(glm::equal(vertex, Vec3(-Math::INFINITE)))) return "NegInf";
    // Negative infinity was ruled out above, so whatever is infinite here is positive.
    return glm::any(glm::isinf(vertex)) ? "PosInf" : nullptr;
}

}

void HairClipperArea::Describe(Description<HairClipperArea>& d) {
    d.Field("areaRadiusX", &HairClipperArea::areaRadiusX);
    d.Field("areaRadiusY", &HairClipperArea::areaRadiusY);
}

namespace {

/// A hat's rectangle as it stands when the hair is pressed: the coarser forms of the hair are pressed by it later.
struct ClipArea {
    Vec3 middle, right, up;
    Vec2 halfSize;

    explicit ClipArea(const HairClipperArea& area) {
        const Transform& place = *area.transform;
        const Vec3 scale = place.WorldScale();
        middle = place.Position();
        right = place.Right();
        up = place.Up();
        // A mirrored object has a negative scale, and a negative half size would hold no point at
        // all: radius 0.5 at scale -2 has to give 1.
        halfSize = glm::abs(Vec2(area.areaRadiusX * scale.x, area.areaRadiusY * scale.y));
    }

    bool Holds(Vec3 worldPosition, const Plane& clipPlane) const {
        // Removing the part along the normal means that the height above the plane does not
        // matter, only the place over the rectangle. Its edges count as inside.
        const Vec3 offset = Math::ProjectOnPlane(worldPosition - middle, clipPlane.normal);
        return std::abs(glm::dot(offset, right)) <= halfSize.x && std::abs(glm::dot(offset, up)) <= halfSize.y;
    }
};

}

bool HairClipperArea::TestClipArea(Vec3 worldPosition, const Plane& clipPlane) const {
    return ClipArea(*this).Holds(worldPosition, clipPlane);
}

void HairClipper::ClipMesh(Ref<Transform> clipMeshTransform, Ref<Transform> hairTransform) {
    // Restore comes first, while `target` still names the earlier hair. It also clears the
    // schedule and the references, so the new ones must be set after it.
    Restore();
    clipTransform = clipMeshTransform;
    target = hairTransform->GetComponent<MeshRenderer>();
    scheduledClip = ScheduledClip::Clip;
    SetEnabled(true);
}

// The mesh returns at the next late update. A ClipMesh call before then restores it at once and
// replaces this request.
void HairClipper::RestoreMesh() {
    scheduledClip = ScheduledClip::Restore;
    SetEnabled(true);
}

void HairClipper::ResetHair() {
    // A scheduled restore is left standing, because it still needs `target` and `sourceMesh`.
    if (scheduledClip != ScheduledClip::Restore) Forget();
}

void HairClipper::OnLateUpdate() {
    const ScheduledClip due = std::exchange(scheduledClip, ScheduledClip::None);
    if (due == ScheduledClip::Restore) Restore();
    if (due == ScheduledClip::Clip) Clip();
    SetEnabled(false);
}

void HairClipper::Clip() {
    // Checked here and not in ClipMesh, as the references are used only at the late update. On
    // this way out `sourceMesh` stays null, so HoldsClip() turns false.
    if (!clipTransform || !target || !target->mesh)
        return Log::Warning("Hair clipper reseted(?) but trying to do a clip.");
    const Ref<HairClipperArea> area = clipTransform->GetComponent<HairClipperArea>();
    // Down as the head sees it, for the figure may be lying or tumbling.
    const Vec3 facing = clipTransform->Forward();
    // The plane may face either way. A facing that agrees with the hair's up is reversed, so the
    // distances below are negative on the upper side.
    const Vec3 down = glm::dot(facing, target->transform->Up()) > 0 ? -facing : facing;
    const Plane plane = Plane::Through(down, clipTransform->Position());
    const Mat4 toWorld = target->transform->LocalToWorld(), toLocal = target->transform->WorldToLocal();
    const std::optional<ClipArea> clipArea = area ? std::optional(ClipArea(*area)) : std::nullopt;
    // Captures by value, because the coarser forms may call it after this function has returned
    // and the transforms have moved.
    const auto press = [=](Vec3 vertex) {
        const Vec3 world = Math::MultiplyPoint(toWorld, vertex);
        const float distance = plane.DistanceTo(world);
        // A vertex 0.02 above the plane has distance -0.02 and moves down by 0.001 + 0.02 = 0.021,
        // ending 0.001 below it. Vertices already below, or outside the rectangle, are returned
        // unchanged.
        if (distance <= 0 && (!clipArea || clipArea->Holds(world, plane)))
            return Math::MultiplyPoint(toLocal, world + down * (CLEARANCE - distance));
        return vertex;
    };

    sourceMesh = target->mesh;
    // The source mesh may be shared, so only a copy is edited; the source is what Restore puts
    // back.
    const auto clipped = std::make_shared<Mesh>(*sourceMesh);
    for (size_t i = 0; i < clipped->vertices.size(); i++) {
        Vec3& vertex = clipped->vertices[i];
        vertex = press(vertex);
        if (const char* fault = SanityCheckVertex(vertex))
            Log::Warning("Clipped vertex {}/{} on {} is invalid: {}", i, clipped->vertices.size(), clipped->name,
                         fault);
    }
    clipped->Changed();
    // The forms for where the figure is small are pressed alike.
    if (const DetailLevels* forms = sourceMesh->Details()) clipped->SetDetails(forms->Moved(press));
    target->mesh = clipped;
}

void HairClipper::Restore() {
    if (target && sourceMesh) target->mesh = sourceMesh;
    Forget();
}

// Does not touch the renderer's mesh, so Restore has to put the source back before calling this.
void HairClipper::Forget() {
    scheduledClip = ScheduledClip::None;
    clipTransform = nullptr;
    target = nullptr;
    sourceMesh = nullptr;
}

}
