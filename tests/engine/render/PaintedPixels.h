#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <functional>
#include <vector>

namespace WendraGame {

/// Where a picture lies on its surface, and the parts of it that are worked on.
struct PictureParts {
    Rect bounds;
    std::vector<Rect> parts;
};

/// A picture of `bounds`, a row at a time from the bottom, each pixel made by `paint` from its place on the surface.
inline std::vector<Color32> Paint(const Rect& bounds, const std::function<Color32(int, int)>& paint) {
    std::vector<Color32> pixels;
    for (int y = 0; y < bounds.height; y++)
        for (int x = 0; x < bounds.width; x++)
            pixels.push_back(paint(static_cast<int>(bounds.x) + x, static_cast<int>(bounds.y) + y));
    return pixels;
}

}
