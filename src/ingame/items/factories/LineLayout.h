#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"

#include <vector>

namespace WendraGame {

/// Whether a layout fills its columns or its rows first; AUTOMATIC takes whichever gives larger items.
WENDRA_ENUM(LayoutOrientation, int32_t, AUTOMATIC, HORIZONTAL, VERTICAL);

struct LayoutParameter {
    LayoutOrientation orientation = LayoutOrientation::AUTOMATIC;
    /// 0 for no limit but the layout's own ten.
    int maxColumns = 0;
    int maxRows = 0;
    /// The game places and scales the objects itself; the items only get their logical positions.
    bool customLayout = false;
};

/// Items of one size in centred rows, in logical coordinates: -1 to 1 from the left and from the top of the screen.
struct LineLayout {
    /// `aspect` is the screen's. Limits that leave too little room are exceeded with a warning.
    static LineLayout Compute(int itemCount, const LayoutParameter& layout, float defaultItemSize, Rect area,
                              float aspect);

    /// A logical width.
    float itemSize = 0;
    /// Row by row from the top.
    std::vector<Vec2> positions;
};

}
