/*
 * Measures children, turns their needs into slots along one axis, and applies those slots to their
 * rectangles. The base class keeps the child list, the padding and the slots last applied, while
 * the linear, grid and flow groups supply Needs and Slots. Survey fills childSizes, which both of
 * those read, so it must come before Arrange on the same axis. The horizontal axis must be
 * finished first, because flexible grids and flows derive their rows from the width actually
 * given.
 */
#include "engine/canvas/layout/LayoutGroup.h"

#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Description.h"

namespace WendraGame {

void LayoutGroup::Describe(Description<LayoutGroup>& d) {
    d.Requires<RectTransform>();
    d.Field("padding", &LayoutGroup::padding);
    d.Field("alignment", &LayoutGroup::alignment);
}

void LayoutGroup::OnWired() {
    rect = sceneObject->GetOrAddComponent<RectTransform>();
}

void LayoutGroup::OnEnable() {
    // Forgetting the applied slots makes the next Arrange place the children even if its result is
    // the same as before.
    appliedSlots = {};
}

void LayoutGroup::OnChildrenChanged() {
    appliedSlots = {};
    // Until the next Survey, Measure reports zero on both axes.
    needs = {};
}

void LayoutGroup::Survey(Axis axis) {
    // The list is refreshed on the horizontal axis only, so a vertical Survey relies on the
    // horizontal one before it, and both axes index the same children.
    if (axis == HORIZONTAL) FindChildren();
    childSizes[axis].clear();
    // An empty child reference still gets a zero entry, which keeps childSizes and children
    // aligned by index.
    for (const Ref<RectTransform>& child : children)
        childSizes[axis].push_back(child ? Layout::SizeOf(*child, axis) : LayoutSize{});
    needs[axis] = Needs(axis);
    needs[axis].min += padding.Total(axis);
    needs[axis].preferred += padding.Total(axis);
}

void LayoutGroup::FindChildren() {
    std::vector<Ref<RectTransform>> found;
    for (const auto& child : sceneObject->ChildList()) {
        if (!child->ActiveSelf()) continue;
        const Ref<RectTransform> childRect = child->GetComponent<RectTransform>();
        const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
        if (childRect && !(element && element->ignoreLayout)) found.push_back(childRect);
    }
    // The comparison includes order: two children of equal size that swap places give identical
    // slots, and Arrange would skip them if these were kept.
    if (found != children) appliedSlots = {};
    children = std::move(found);
}

void LayoutGroup::Arrange(Axis axis, bool always) {
    const std::vector<Slot> slots = Slots(axis, Room(axis));
    const float before = padding.Before(axis);
    std::vector<Slot> placed;
    for (const Slot& slot : slots)
        placed.push_back({before + slot.start, slot.length});
    // Only the computed slots are compared, not where the children are now, so a child moved by
    // other code stays there until a slot changes or `always` is set.
    if (!always && placed == appliedSlots[axis]) return;
    appliedSlots[axis] = placed;
    for (size_t i = 0; i < placed.size() && i < children.size(); ++i)
        if (children[i]) children[i]->LayOut(axis, placed[i].start, placed[i].length);
}

// Reads the rectangle as it is now, so it must already be laid out on this axis. Padding larger
// than the rectangle makes the result negative.
float LayoutGroup::Room(Axis axis) const {
    return rect->Size()[axis] - padding.Total(axis);
}

float LayoutGroup::SpareShare(Axis axis) const {
    // Relies on the order of ChildAlignment, three to a row: Right is 5, so 5 % 3 gives 1
    // horizontally and 5 / 3 gives 0.5 vertically.
    const int cell = static_cast<int>(alignment);
    return (axis == HORIZONTAL ? cell % 3 : cell / 3) * 0.5f;
}

WENDRA_COMPONENT(HorizontalLayoutGroup);
WENDRA_COMPONENT(VerticalLayoutGroup);

void LinearLayoutGroup::Describe(Description<LinearLayoutGroup>& d) {
    d.Base<LayoutGroup>();
    d.Field("spacing", &LinearLayoutGroup::spacing);
    d.Field("expandWidth", &LinearLayoutGroup::expandWidth);
    d.Field("expandHeight", &LinearLayoutGroup::expandHeight);
}

float LinearLayoutGroup::Flexibility(const LayoutSize& child, Axis axis) const {
    const bool expands = axis == HORIZONTAL ? expandWidth : expandHeight;
    // Expanding lifts a child's share to at least 1 but keeps a larger one, so a child with 3
    // still gets three times as much as a plain one.
    return expands ? std::max(child.flexible, 1.0f) : child.flexible;
}

LayoutSize LinearLayoutGroup::Needs(Axis axis) const {
    // Needs add up along the group's direction, and the largest counts across it. Children of 100
    // and 50 with a spacing of 10 need 160 along.
    const auto combine = [&](float total, float more) { return axis == along ? total + more : std::max(total, more); };
    const float gaps = axis == along ? spacing * std::max(ChildCount() - 1, 0) : 0;
    LayoutSize total{gaps, gaps};
    for (const LayoutSize& child : childSizes[axis])
        total = {combine(total.min, child.min), combine(total.preferred, child.preferred),
                 combine(total.flexible, child.flexible)};
    return total;
}

std::vector<LayoutGroup::Slot> LinearLayoutGroup::Slots(Axis axis, float room) const {
    std::vector<Slot> slots;
    if (axis != along) {
        for (const LayoutSize& child : childSizes[axis]) {
            // Across the group, a flexible child fills the room and any other stops at its
            // preferred length, neither going below its minimum. In a room of 200, a child with
            // min 50 and preferred 120 gets 120 and, centred, starts at 40.
            const float length =
                Math::Clamp(room, child.min, Flexibility(child, axis) > 0 ? Math::INFINITE : child.preferred);
            slots.push_back({(room - length) * SpareShare(axis), length});
        }
        return slots;
    }

    const LayoutSize total = Needs(axis);
    // How far the room reaches from the total minimum to the total preferred size. With totals of
    // 100 and 200 and a room of 150 it is 0.5, so a child asking for 40 to 80 gets 60. Both totals
    // contain the same gaps, which therefore cancel out.
    const float granted = Math::InverseLerp(total.min, total.preferred, room);
    const float spare = std::max(room - total.preferred, 0.0f);
    float flexibility = 0;
    for (const LayoutSize& child : childSizes[axis])
        flexibility += Flexibility(child, axis);
    // Flexible children use up all the spare room, so alignment matters only when there are none.
    float start = flexibility > 0 ? 0 : spare * SpareShare(axis);
    for (const LayoutSize& child : childSizes[axis]) {
        float length = Math::Lerp(child.min, child.preferred, granted);
        // A spare 90 split between shares of 1 and 2 adds 30 and 60.
        if (flexibility > 0) length += spare * Flexibility(child, axis) / flexibility;
        slots.push_back({start, length});
        start += length + spacing;
    }
    return slots;
}

WENDRA_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Describe(Description<GridLayoutGroup>& d) {
    // Lets a single `columns` or `rows` entry set both the constraint and its count.
    const auto fixed = [](GridConstraint constraint) {
        return [constraint](GridLayoutGroup& grid, const DataNode& node, const ReadContext&) {
            grid.constraint = constraint;
            Codec::Read(grid.constraintCount, node);
        };
    };
    d.Base<LayoutGroup>();
    d.Field("cellSize", &GridLayoutGroup::cellSize);
    d.Field("spacing", &GridLayoutGroup::spacing);
    d.Field("constraint", &GridLayoutGroup::constraint);
    d.Field("constraintCount", &GridLayoutGroup::constraintCount);
    d.Shorthand("columns", fixed(GridConstraint::FixedColumnCount));
    d.Shorthand("rows", fixed(GridConstraint::FixedRowCount));
    d.Field("columnByColumn", &GridLayoutGroup::columnByColumn);
}

glm::ivec2 GridLayoutGroup::CellCounts() const {
    if (ChildCount() == 0) return {0, 0};
    int fixed = constraintCount;
    // The last column has no gap after it, hence the added spacing: a room of 320 with cells of
    // 100 and gaps of 10 gives 330 / 110, three columns. The small extra keeps rounding from
    // losing a column that fits exactly.
    if (constraint == GridConstraint::Flexible)
        fixed = Math::FloorToInt((Room(HORIZONTAL) + spacing.x + 0.001f) / (cellSize.x + spacing.x));
    // At least 1 keeps the division below valid, and no more than the child count avoids empty
    // columns or rows. The early return ensures that this range is not empty.
    fixed = Math::Clamp(fixed, 1, ChildCount());
    // Rounds up, so 7 children in 3 columns take 3 rows.
    const int other = (ChildCount() + fixed - 1) / fixed;
    return constraint == GridConstraint::FixedRowCount ? glm::ivec2(other, fixed) : glm::ivec2(fixed, other);
}

float GridLayoutGroup::LengthOf(int cells, Axis axis) const {
    return cells * cellSize[axis] + std::max(cells - 1, 0) * spacing[axis];
}

LayoutSize GridLayoutGroup::Needs(Axis axis) const {
    // The column count depends on a width not yet given, so a flexible grid asks for a roughly
    // square one: 10 children want 4 columns, which is 430 with cells of 100 and gaps of 10.
    if (axis == HORIZONTAL && constraint == GridConstraint::Flexible)
        return {
            .min = cellSize.x, .preferred = LengthOf(Math::CeilToInt(std::sqrt(ChildCount())), axis), .flexible = 1};
    const float length = LengthOf(CellCounts()[axis], axis);
    return {length, length};
}

std::vector<LayoutGroup::Slot> GridLayoutGroup::Slots(Axis axis, float room) const {
    const glm::ivec2 counts = CellCounts();
    const float start = (room - LengthOf(counts[axis], axis)) * SpareShare(axis);
    std::vector<Slot> slots;
    for (int i = 0; i < ChildCount(); ++i) {
        // With 3 columns and 2 rows, child 3 goes to column 0, row 1 when filling by row, and to
        // column 1, row 1 when filling by column.
        const glm::ivec2 cell =
            columnByColumn ? glm::ivec2(i / counts.y, i % counts.y) : glm::ivec2(i % counts.x, i / counts.x);
        slots.push_back({start + cell[axis] * (cellSize[axis] + spacing[axis]), cellSize[axis]});
    }
    return slots;
}

WENDRA_COMPONENT(FlowLayoutGroup);

void FlowLayoutGroup::Describe(Description<FlowLayoutGroup>& d) {
    d.Base<LayoutGroup>();
    d.Field("spacing", &FlowLayoutGroup::spacing);
    d.Field("lineSpacing", &FlowLayoutGroup::lineSpacing);
    d.Field("rightToLeft", &FlowLayoutGroup::rightToLeft);
}

float FlowLayoutGroup::WidthOf(int child) const {
    const LayoutSize& size = childSizes[HORIZONTAL][child];
    // A child is narrowed to the room but not below its minimum, so one that is still too wide
    // overflows its row.
    return Math::Clamp(Room(HORIZONTAL), size.min, size.preferred);
}

float FlowLayoutGroup::HeightOf(const Row& row) const {
    float height = 0;
    for (int i = row.first; i < row.end; ++i)
        height = std::max(height, childSizes[VERTICAL][i].preferred);
    return height;
}

std::vector<FlowLayoutGroup::Row> FlowLayoutGroup::Rows() const {
    std::vector<Row> rows;
    for (int i = 0; i < ChildCount(); ++i) {
        // In a room of 200 with gaps of 10, widths 90 and 100 share a row and a following 50
        // starts the next. The tolerance keeps a row that fits exactly from wrapping through
        // rounding. An empty list always opens a row, however wide the child.
        if (!rows.empty() && rows.back().width + spacing + WidthOf(i) <= Room(HORIZONTAL) + 0.01f) {
            rows.back().width += spacing + WidthOf(i);
            rows.back().end = i + 1;
        } else {
            rows.push_back({i, i + 1, WidthOf(i)});
        }
    }
    return rows;
}

LayoutSize FlowLayoutGroup::Needs(Axis axis) const {
    if (ChildCount() == 0) return {};
    if (axis == HORIZONTAL) {
        // Starting at minus one gap cancels the gap added with the first child. The preferred
        // width holds all children on one line; the minimum is that of the most demanding child,
        // since the others can wrap.
        LayoutSize total{.preferred = -spacing};
        for (const LayoutSize& child : childSizes[axis])
            total = {std::max(total.min, child.min), total.preferred + spacing + child.preferred};
        return total;
    }
    float height = -lineSpacing;
    // Rows wrap at the rectangle's current width, so this height is right only once the horizontal
    // axis has been arranged.
    for (const Row& row : Rows())
        height += lineSpacing + HeightOf(row);
    return {height, height};
}

std::vector<LayoutGroup::Slot> FlowLayoutGroup::Slots(Axis axis, float room) const {
    std::vector<Slot> slots;
    float top = axis == VERTICAL ? (room - Needs(axis).preferred) * SpareShare(axis) : 0;
    for (const Row& row : Rows()) {
        const float rowStart = (room - row.width) * SpareShare(axis);
        float left = rowStart;
        const float rowHeight = axis == VERTICAL ? HeightOf(row) : 0;
        for (int i = row.first; i < row.end; ++i) {
            const float length = axis == HORIZONTAL ? WidthOf(i) : childSizes[axis][i].preferred;
            // Mirrors the child within its own row: in a row 200 wide starting at 0, a child of 90
            // at 0 moves to 110, and the next, 100 wide at 100, moves to 0.
            const float mirrored = rightToLeft ? rowStart + row.width - (left - rowStart) - length : left;
            // Vertically each child is centred in its row, so one of 20 in a row of 40 starts 10
            // below the row's top.
            slots.push_back({axis == HORIZONTAL ? mirrored : top + (rowHeight - length) / 2, length});
            left += length + spacing;
        }
        top += rowHeight + lineSpacing;
    }
    return slots;
}

}
