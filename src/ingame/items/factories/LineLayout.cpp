/*
 * Turns a number of items into one shared size and a list of centred positions. Compute asks
 * ChooseGrid for the columns and the size, derives the rows from the count and fills them from the
 * top. ChooseGrid has Grow build one grid from the columns and one from the rows; the orientation,
 * or else the larger item size, decides between them. Nothing is kept between calls.
 */
#include "ingame/items/factories/LineLayout.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace WendraGame {
namespace {

constexpr int MAX_SINGLE_ROW = 5;
constexpr int MAX_LINES = 10;

int DivideUp(int count, int parts) {
    return (count + parts - 1) / parts;
}

/// A grid grown along one axis, with as many lines across it as keep it shaped like the screen.
struct Candidate {
    int along = 0;
    int across = 0;
    float itemSize = 0;
};

template <class Across>
Candidate Grow(int itemCount, int maxAlong, int maxAcross, float room, float itemSize, Across acrossFor) {
    Candidate grid;
    // Stops at the first length that holds all the items, since a longer one can only make them
    // smaller. For 8 items at aspect 1.5 without limits, the columns by rows go 1x1, 2x1, 3x2 and
    // end at 4x2.
    for (grid.along = 1; grid.along <= maxAlong; ++grid.along) {
        grid.itemSize = std::min(itemSize, room / grid.along);
        grid.across = std::clamp(static_cast<int>(acrossFor(grid.along)), 1, maxAcross);
        if (grid.along * grid.across >= itemCount) return grid;
    }
    return {maxAlong, std::min(DivideUp(itemCount, maxAlong), maxAcross), grid.itemSize};
}

struct Grid {
    int columns;
    float itemSize;
};

Grid ChooseGrid(int count, const LayoutParameter& layout, float itemSize, Rect area, float aspect) {
    const int maxColumns = std::min(count, layout.maxColumns > 0 ? layout.maxColumns : MAX_LINES);
    const int maxRows = layout.maxRows > 0 ? std::min(layout.maxRows, MAX_LINES) : MAX_LINES;
    // Up to five items skip the orientation and keep their size: five of width 0.36 just fill an
    // area 1.8 wide.
    if (count <= MAX_SINGLE_ROW && count <= maxColumns) return {count, itemSize};

    const Candidate wide =
        Grow(count, maxColumns, maxRows, area.width, itemSize, [=](int columns) { return columns / aspect; });
    const Candidate tall =
        Grow(count, maxRows, maxColumns, area.height / aspect, itemSize, [=](int rows) { return aspect * rows; });

    const bool automatic = layout.orientation == LayoutOrientation::AUTOMATIC;
    if (layout.orientation == LayoutOrientation::HORIZONTAL || (automatic && wide.itemSize >= tall.itemSize)) {
        if (wide.along * wide.across < count)
            Log::Warning("Unable to fit {} items to [{}x{}] grid. Using {} rows instead.", count, wide.along,
                         wide.across, DivideUp(count, wide.along));
        return {wide.along, wide.itemSize};
    }
    if (tall.along * tall.across >= count) return {tall.across, tall.itemSize};
    Log::Warning("Unable to fit {} items to [{}x{}] grid. Using {} columns instead.", count, tall.across, tall.along,
                 DivideUp(count, tall.along));
    return {DivideUp(count, tall.along), tall.itemSize};
}

/// The first and the last row share the empty places.
int ItemsInRow(int row, int rows, int columns, int count) {
    // 9 items in 4 columns and 3 rows leave 3 places empty, so the rows hold 3, 4 and 2. The lone
    // row is handled first because it is both the first and the last.
    const int empty = columns * rows - count;
    if (rows == 1) return count;
    if (row == 0) return columns - empty / 2;
    return row == rows - 1 ? columns - DivideUp(empty, 2) : columns;
}

}

LineLayout LineLayout::Compute(int itemCount, const LayoutParameter& layout, float defaultItemSize, Rect area,
                               float aspect) {
    if (itemCount <= 0) return {defaultItemSize, {}};
    const auto [columns, itemSize] = ChooseGrid(itemCount, layout, defaultItemSize, area, aspect);
    const int rows = DivideUp(itemCount, columns);
    // A logical unit across is `aspect` times as long on the screen as one down, so a square item
    // is `aspect * itemSize` high.
    const Vec2 step{std::min(area.width / columns, itemSize), std::min(area.height / rows, aspect * itemSize)};
    // A single row stands in the middle of the screen rather than of the area.
    const float top = rows > 1 ? area.Center().y - step.y * (rows - 1) / 2 : 0;

    LineLayout result{itemSize, {}};
    for (int row = 0; row < rows; ++row) {
        const int items = ItemsInRow(row, rows, columns, itemCount);
        const float left = area.Center().x - step.x * (items - 1) / 2;
        for (int column = 0; column < items; ++column)
            result.positions.emplace_back(left + column * step.x, top + row * step.y);
    }
    return result;
}

}
