/*
 * Computes a rectangle's position and size from its anchors, pivot, size delta and anchored
 * position. Until OnWired runs, setters only store values; it applies the written margin and makes
 * the first placement. After that, changes go through Place, which moves the Transform, works out
 * the size and, if that changed, places the child rectangles again before raising the event. Place
 * also remembers where it put the Transform, so that AnchoredPosition can count any later movement
 * of it as part of the offset.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Quads.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

struct AnchorPreset {
    std::string_view name;
    Vec2 min;
    Vec2 max;
};

constexpr AnchorPreset ANCHOR_PRESETS[] = {
    {"TopLeft", {0, 1}, {0, 1}},    {"Top", {0.5f, 1}, {0.5f, 1}},          {"TopRight", {1, 1}, {1, 1}},
    {"Left", {0, 0.5f}, {0, 0.5f}}, {"Center", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"Right", {1, 0.5f}, {1, 0.5f}},
    {"BottomLeft", {0, 0}, {0, 0}}, {"Bottom", {0.5f, 0}, {0.5f, 0}},       {"BottomRight", {1, 0}, {1, 0}},
    {"TopEdge", {0, 1}, {1, 1}},    {"Row", {0, 0.5f}, {1, 0.5f}},          {"BottomEdge", {0, 0}, {1, 0}},
    {"LeftEdge", {0, 0}, {0, 1}},   {"Column", {0.5f, 0}, {0.5f, 1}},       {"RightEdge", {1, 0}, {1, 1}},
    {"Fill", {0, 0}, {1, 1}}};

/// Empty where the world is the screen.
Ref<Camera> CameraOf(const RectTransform& rect) {
    const Ref<Canvas> canvas = rect.GetComponentInParent<Canvas>();
    return canvas ? canvas->ViewCamera() : Camera::Main();
}

Rect ParentBox(const RectTransform& rect) {
    const Ref<RectTransform> parent = rect.ParentRect();
    return parent ? parent->LocalRect() : Rect{};
}

}

Padding Padding::FromData(const DataNode& node, const ReadContext&) {
    std::vector<float> values;
    if (node.IsList())
        Codec::Read(values, node);
    else
        values = {node.AsFloat()};
    const size_t count = values.size();
    if (count != 1 && count != 2 && count != 4) node.Fail("expected 1, 2 or 4 numbers");
    // The remainder repeats short lists: [8, 4] gives left 8, top 4, right 8, bottom 4.
    return {values[0], values[1 % count], values[2 % count], values[3 % count]};
}

WENDRA_COMPONENT(RectTransform);

void RectTransform::Describe(Description<RectTransform>& d) {
    d.Shorthand("anchor", [](RectTransform& rect, const DataNode& node, const ReadContext&) { rect.ReadAnchor(node); });
    d.Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
    d.Property("size", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    d.Shorthand("width", [](RectTransform& rect, const DataNode& node, const ReadContext&) {
        rect.SetOwnLength(HORIZONTAL, node.AsFloat());
    });
    d.Shorthand("height", [](RectTransform& rect, const DataNode& node, const ReadContext&) {
        rect.SetOwnLength(VERTICAL, node.AsFloat());
    });
    d.Property("at", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
    d.Shorthand("margin", [](RectTransform& rect, const DataNode& node, const ReadContext&) {
        // Only kept here, because its effect depends on the anchors and the pivot, which may be
        // read later; OnWired applies it.
        rect.writtenMargin = Padding::FromData(node, {});
    });
    d.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
    d.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
    // Last, so that in a clone they undo what the setters above took for granted.
    d.Field("ownSize", &RectTransform::ownSize);
    d.Field("anchored", &RectTransform::anchored);
}

void RectTransform::ReadAnchor(const DataNode& node) {
    if (node.IsList()) {
        std::vector<float> values;
        Codec::Read(values, node);
        if (values.size() != 2 && values.size() != 4) node.Fail("expected 2 or 4 numbers");
        // Two numbers serve as both minimum and maximum, which ties the rectangle to a point.
        SetAnchors({values[0], values[1]}, {values[values.size() - 2], values.back()});
        return;
    }
    const auto* preset = std::ranges::find(ANCHOR_PRESETS, node.AsString(), &AnchorPreset::name);
    if (preset == std::end(ANCHOR_PRESETS)) node.Fail("'" + node.text + "' is not an anchor");
    SetAnchors(preset->min, preset->max);
    // TopLeft puts the pivot at (0, 1) and TopEdge at (0.5, 1), unless SetPivot has already chosen
    // one.
    if (!pivotGiven) pivot = (preset->min + preset->max) / 2.0f;
}

/// Returns how far the margin moves the pivot.
Vec2 RectTransform::ApplyMargin(const Padding& margin) {
    const Vec2 low(margin.left, margin.bottom);
    const Vec2 high(margin.right, margin.top);
    Vec2 shift;
    for (const Axis axis : {HORIZONTAL, VERTICAL}) {
        // Between spread anchors the margin replaces the size delta. Margins 10 and 20 with pivot
        // 0.5 give delta -30 and shift -5: in a parent 200 wide, the rectangle is 170 wide and
        // starts 10 from the left. On an axis tied to an edge the margin only pushes inwards, and
        // with centred anchors it does nothing.
        if (anchorMin[axis] != anchorMax[axis]) {
            sizeDelta[axis] = -low[axis] - high[axis];
            shift[axis] = low[axis] + sizeDelta[axis] * pivot[axis];
        } else if (anchorMin[axis] == 0 || anchorMin[axis] == 1) {
            shift[axis] = anchorMin[axis] == 0 ? low[axis] : -high[axis];
        }
    }
    anchored = true;
    return shift;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    anchored = true;
    Refresh();
}

void RectTransform::SetPivot(Vec2 value) {
    pivot = value;
    pivotGiven = true;
    Refresh();
    // Children are placed in this rectangle's space, whose origin is the pivot, so they must
    // follow even though the size, which Place checks, is unchanged.
    RefreshChildren();
}

Vec2 RectTransform::AnchoredPosition() const {
    if (!wired) return anchoredPosition.value_or(Vec2());
    // If it was placed at x 10 with offset 5 and the Transform has since moved to 13, the offset
    // is now 8.
    return *anchoredPosition + (Vec2(transform->LocalPosition()) - placedAt);
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    Place(value);
}

void RectTransform::SetOwnLength(Axis axis, float delta) {
    // A size without anchors centres that axis. Callers that want the present anchors kept must
    // set `anchored` first. Nothing is placed here; that is left to the caller.
    if (!anchored) anchorMin[axis] = anchorMax[axis] = 0.5f;
    sizeDelta[axis] = delta;
    // Between spread anchors the delta is a difference and not a length, so there is no own size
    // to report.
    ownSize[axis] = anchorMin[axis] == anchorMax[axis] ? delta : 0;
}

void RectTransform::SetSizeDelta(Vec2 value) {
    SetOwnLength(HORIZONTAL, value.x);
    SetOwnLength(VERTICAL, value.y);
    Refresh();
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    anchored = true;
    SetOwnLength(HORIZONTAL, max.x - min.x);
    SetOwnLength(VERTICAL, max.y - min.y);
    Place(min + sizeDelta * pivot);
}

void RectTransform::FillParent() {
    anchorMin = {0, 0};
    // Assigned directly, since SetAnchors would first place the rectangle with its old size delta.
    anchorMax = {1, 1};
    SetOffsets({}, {});
}

Vec2 RectTransform::AnchorSpan() const {
    return (anchorMax - anchorMin) * ParentBox(*this).Size();
}

void RectTransform::SetSize(Vec2 value) {
    // Anchors spanning 200 turn a size of 150 into a delta of -50. Without anchors, SetOwnLength
    // brings them together, so the delta is the whole size.
    SetSizeDelta(anchored ? value - AnchorSpan() : value);
}

void RectTransform::SetSize(Axis axis, float length) {
    SetOwnLength(axis, anchored ? length - AnchorSpan()[axis] : length);
    Refresh();
}

void RectTransform::LayOut(Axis axis, float length) {
    if (size[axis] == length) return;
    // Bypasses SetOwnLength so that `ownSize` keeps what a file or code asked for.
    sizeDelta[axis] = length - AnchorSpan()[axis];
    Refresh();
}

void RectTransform::LayOut(Axis axis, float inset, float length) {
    Vec2 position = AnchoredPosition();
    // Vertical offsets count down from the top: inset 10, length 40 and pivot 0.5 give 30
    // horizontally but -30 vertically. The other axis keeps its position.
    position[axis] = axis == HORIZONTAL ? inset + length * pivot.x : -inset - length * (1 - pivot.y);
    anchorMin[axis] = anchorMax[axis] = axis == HORIZONTAL ? 0 : 1;
    anchored = true;
    sizeDelta[axis] = length;
    Place(position);
}

Vec2 RectTransform::AnchorPoint() const {
    const Rect parent = ParentBox(*this);
    return parent.Min() + parent.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Refresh() {
    if (wired) Place(AnchoredPosition());
}

void RectTransform::RefreshChildren() {
    if (!wired) return;
    for (const Ref<SceneObject>& child : sceneObject->Children())
        if (const Ref<RectTransform> rect = child ? child->GetComponent<RectTransform>() : nullptr) rect->Refresh();
}

void RectTransform::Place(Vec2 position) {
    anchoredPosition = position;
    if (!wired) return;
    // The offset and this position must change together, or AnchoredPosition would report a
    // movement that never happened.
    placedAt = AnchorPoint() + position;
    const Vec3 local = transform->LocalPosition();
    if (Vec2(local) != placedAt) transform->SetLocalPosition(Vec3(placedAt, local.z));

    const Vec2 newSize = AnchorSpan() + sizeDelta;
    // Children are placed relative to this rectangle, so a mere move needs no work on them. This
    // also ends the recursion down the tree.
    if (newSize == size) return;
    // Stored before the children are refreshed, because they read it through LocalRect.
    size = newSize;
    RefreshChildren();
    if (sceneObject && sceneObject->ActiveInHierarchy()) sizeChanged.Raise();
}

void RectTransform::OnWired() {
    wired = true;
    placedUnder = sceneObject->Parent();
    const Vec2 shift = writtenMargin ? ApplyMargin(*writtenMargin) : Vec2();
    // Without a written offset, the Transform's own local position is taken as the offset from the
    // anchors.
    Place(anchoredPosition.value_or(Vec2(transform->LocalPosition())) + shift);
}

void RectTransform::OnParentChanged() {
    if (!wired) return;
    const Ref<SceneObject> parent = sceneObject->Parent();
    // Being told of the same parent again changes nothing, but having no parent always leads to a
    // new placement.
    if (std::exchange(placedUnder, parent) == parent && parent) return;
    // If the world pose was kept, the offset is worked out afresh so that the Transform stays put;
    // otherwise the old offset carries over to the new parent.
    Place(transform->KeptWorldPose() ? Vec2(transform->LocalPosition()) - AnchorPoint() : AnchoredPosition());
}

Ref<RectTransform> RectTransform::ParentRect() const {
    const Ref<SceneObject> parent = sceneObject ? sceneObject->Parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    std::array<Vec3, 4> corners;
    std::ranges::transform(Quads::CornersOf(LocalRect()), corners.begin(),
                           [&](Vec2 corner) { return transform->TransformPoint(Vec3(corner, 0)); });
    return corners;
}

Vec3 RectTransform::WorldCenter() const {
    return transform->TransformPoint(Vec3(LocalRect().Center(), 0));
}

Bounds RectTransform::WorldBounds() const {
    // A delta of -30 on a span of 20 makes the size -10, and extents must not be negative.
    return Bounds{Vec3(LocalRect().Center(), 0), Vec3(glm::abs(size), 0)}.Transformed(transform->LocalToWorld());
}

Vec3 RectTransform::ScreenToWorld(Vec2 screenPoint) const {
    const Ref<Camera> camera = CameraOf(*this);
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vec3(screenPoint, 0)};
    const Vec3 normal = transform->Forward();
    const float approach = glm::dot(normal, ray.direction);
    // A ray parallel to the plane never meets it, so its origin is returned instead of dividing by
    // 0.
    return ray.GetPoint(approach == 0 ? 0 : glm::dot(normal, transform->Position() - ray.origin) / approach);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    return transform->InverseTransformPoint(ScreenToWorld(screenPoint));
}

Vec2 RectTransform::LocalToScreen(Vec2 localPoint) const {
    const Ref<Camera> camera = CameraOf(*this);
    const Vec3 world = transform->TransformPoint(Vec3(localPoint, 0));
    return camera ? camera->WorldToScreenPoint(world) : world;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    return LocalRect().Contains(ScreenToLocal(screenPoint));
}

}
