#pragma once

#include "engine/render/mesh/Shape.h"

namespace WendraGame {

/// The bare surface of a shape, with normals and texture coordinates: not yet bent, placed or coloured.
Mesh BuildSurface(const Shape& shape);

}
