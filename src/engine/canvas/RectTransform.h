#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

struct DataNode;
struct ReadContext;

/// Also the index of that axis in a vector.
enum Axis { HORIZONTAL, VERTICAL };

/// In a file: one number, [horizontal, vertical] or [left, top, right, bottom].
struct Padding {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    static Padding FromData(const DataNode& node, const ReadContext& context);

    float Before(Axis axis) const { return axis == HORIZONTAL ? left : top; }
    float Total(Axis axis) const { return axis == HORIZONTAL ? left + right : top + bottom; }
};

/// Gives an object a rectangle that is tied to its parent's by anchors. The pivot sits at the Transform's position;
/// set either that or the anchored position, and the other follows. Every change applies at once.
///
/// A rectangle that was given neither anchors nor a size fills its parent; a size alone anchors it at the centre.
class RectTransform final : public Component {
public:
    /// Raised at once when the width or the height has changed, while the object is active.
    Event<> sizeChanged;
    /// Enlarges the picture of this object and its descendants about its centre, and affects nothing else.
    float drawScale = 1;

    static void Describe(Description<RectTransform>& d);

    /// Anchors are fractions of the parent's rectangle from its bottom left corner; the pivot is one of its own.
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    void SetAnchorMin(Vec2 value) { SetAnchors(value, anchorMax); }
    void SetAnchorMax(Vec2 value) { SetAnchors(anchorMin, value); }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);

    /// The pivot's offset from its place between the anchors.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    /// How much larger it is than the box between the anchors: its size, when they coincide.
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 value);
    /// The offsets of the bottom left and top right corners from their anchors.
    Vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return AnchoredPosition() + sizeDelta * (1.0f - pivot); }
    void SetOffsetMin(Vec2 value) { SetOffsets(value, OffsetMax()); }
    void SetOffsetMax(Vec2 value) { SetOffsets(OffsetMin(), value); }
    void SetOffsets(Vec2 min, Vec2 max);
    /// Makes it cover its parent exactly.
    void FillParent();

    Vec2 Size() const { return size; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    /// These keep the anchors as they are.
    void SetSize(Vec2 value);
    void SetSize(Axis axis, float length);

    /// In its own space, around the pivot.
    Rect LocalRect() const { return Rect::FromMinMax(-pivot * size, (1.0f - pivot) * size); }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    Vec3 WorldCenter() const;
    Bounds WorldBounds() const;
    /// Empty when the parent object has no rectangle.
    Ref<RectTransform> ParentRect() const;

    // These go through the camera of the canvas it is on or, off a canvas, through the main camera.

    /// Where the point of the screen falls on the rectangle's plane, in the world and in its own space.
    Vec3 ScreenToWorld(Vec2 screenPoint) const;
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    Vec2 LocalToScreen(Vec2 localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    /// The size last given to it by a file or by code, which a layout group then respects; 0 where there is none.
    Vec2 OwnSize() const { return ownSize; }
    /// For layout components: set the length without making it the rectangle's own. `inset` is from the parent's
    /// left or top edge.
    void LayOut(Axis axis, float length);
    void LayOut(Axis axis, float inset, float length);

protected:
    void OnWired() override;
    void OnParentChanged() override;

private:
    void ReadAnchor(const DataNode& node);
    Vec2 ApplyMargin(const Padding& margin);
    void SetOwnLength(Axis axis, float delta);
    Vec2 AnchorSpan() const;
    Vec2 AnchorPoint() const;
    void Place(Vec2 position);
    void Refresh();
    void RefreshChildren();

    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta;
    Vec2 ownSize;
    bool anchored = false;
    bool wired = false;
    // These let a file write its keys in any order.
    bool pivotGiven = false;
    std::optional<Padding> writtenMargin;

    // The outcome of the last placement. A Transform found elsewhere than `placedAt` has been moved since.
    std::optional<Vec2> anchoredPosition;
    Vec2 placedAt;
    Vec2 size;
    Ref<SceneObject> placedUnder;
};

}
