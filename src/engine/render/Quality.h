#pragma once

#include <span>
#include <string_view>

namespace WendraGame {

struct QualityLevel {
    std::string_view name;
    /// Whether the edges of meshes are smoothed by multisampling. Sprites and text are smooth at every level.
    bool smoothEdges = false;
    /// Side of the shadow map in texels; 0 for no shadows.
    int shadowMapSize = 0;
};

/// How much of the device's time drawing may take. Levels count up from the cheapest; a run starts at the best.
namespace Quality {

std::span<const QualityLevel> Levels();
int Level();
/// Clamps to the levels there are.
void SetLevel(int level);
const QualityLevel& Current();

}

}
