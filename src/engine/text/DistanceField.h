#pragma once

#include "engine/text/Font.h"

#include <cstdint>
#include <vector>

namespace WendraGame {

/// The signed distance from each pixel's centre to a shape, row by row from y = 0: 127.5 on the outline, 255 at
/// `spread` pixels inside it and 0 as far outside. The contours are in pixels, and may overlap.
std::vector<uint8_t> MakeDistanceField(const std::vector<Contour>& contours, int width, int height, float spread);

}
