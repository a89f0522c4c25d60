#pragma once

#include "engine/base/Enum.h"
#include "engine/canvas/layout/LayoutElement.h"

namespace WendraGame {

WENDRA_ENUM(ChildAlignment, int, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// Places and sizes the active children that have a rectangle. Disabled, it leaves them where they are.
class LayoutGroup : public Component, public LayoutContent {
public:
    Padding padding;
    ChildAlignment alignment = ChildAlignment::Center;

    static void Describe(Description<LayoutGroup>& d);

    /// What the last Survey found.
    LayoutSize Measure(Axis axis) final { return needs[axis]; }

    /// The two steps of a layout pass: Survey runs children first, Arrange parents first.
    void Survey(Axis axis);
    void Arrange(Axis axis, bool always);

protected:
    /// A child's place along one axis, from the left or top edge.
    struct Slot {
        float start = 0;
        float length = 0;

        bool operator==(const Slot&) const = default;
    };

    /// The size that the children need, without padding.
    virtual LayoutSize Needs(Axis axis) const = 0;
    /// A slot for each child, within `room`.
    virtual std::vector<Slot> Slots(Axis axis, float room) const = 0;

    int ChildCount() const { return static_cast<int>(children.size()); }
    /// The room inside the padding.
    float Room(Axis axis) const;
    /// The share of spare room that goes before the children: 0, 0.5 or 1.
    float SpareShare(Axis axis) const;

    void OnWired() override;
    void OnEnable() override;
    void OnChildrenChanged() override;

    /// What each child asks for, by axis.
    std::array<std::vector<LayoutSize>, 2> childSizes;

private:
    void FindChildren();

    Ref<RectTransform> rect;
    std::vector<Ref<RectTransform>> children;
    std::array<LayoutSize, 2> needs;
    std::array<std::vector<Slot>, 2> appliedSlots;
};

/// Children in one row or column.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    /// Whether every child takes a share of the spare room, as if it were flexible.
    bool expandWidth = false;
    bool expandHeight = false;

    static void Describe(Description<LinearLayoutGroup>& d);

protected:
    explicit LinearLayoutGroup(Axis along) : along(along) {}

    LayoutSize Needs(Axis axis) const override;
    std::vector<Slot> Slots(Axis axis, float room) const override;

private:
    float Flexibility(const LayoutSize& child, Axis axis) const;

    const Axis along;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(HORIZONTAL) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(VERTICAL) {}
};

WENDRA_ENUM(GridConstraint, int, Flexible, FixedColumnCount, FixedRowCount);

/// Children in equal cells, row by row. A flexible grid has as many columns as fit.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    bool columnByColumn = false;

    static void Describe(Description<GridLayoutGroup>& d);

protected:
    LayoutSize Needs(Axis axis) const override;
    std::vector<Slot> Slots(Axis axis, float room) const override;

private:
    /// Columns and rows.
    glm::ivec2 CellCounts() const;
    float LengthOf(int cells, Axis axis) const;
};

/// Children at their preferred sizes from left to right, wrapping like words.
class FlowLayoutGroup final : public LayoutGroup {
public:
    float spacing = 0;
    float lineSpacing = 0;
    /// Each row from right to left instead, as a right-to-left script is written; rows still run downwards.
    bool rightToLeft = false;

    static void Describe(Description<FlowLayoutGroup>& d);

protected:
    LayoutSize Needs(Axis axis) const override;
    std::vector<Slot> Slots(Axis axis, float room) const override;

private:
    struct Row {
        int first = 0;
        int end = 0;
        float width = 0;
    };

    std::vector<Row> Rows() const;
    float WidthOf(int child) const;
    float HeightOf(const Row& row) const;
};

}
