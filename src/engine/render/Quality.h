#pragma once

#include <span>
#include <string_view>

namespace WendraGame {

/// How the edges of meshes are smoothed. Sprites, lines and text are smooth by themselves.
enum class Smoothing {
    None,
    /// Blurs along the edges that it finds in the picture, around the meshes only.
    Filter,
    /// Better, but a software rasteriser pays twice as much for every pixel of the screen, and 28 bytes more.
    Multisample,
};

struct QualityLevel {
    std::string_view name;
    Smoothing smoothing = Smoothing::None;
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
/// Starts one level below the best instead, as a device with no graphics card should, unless a level has been set.
void PreferThrift();

}

}
