#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <span>
#include <vector>

namespace WendraGame::gpu {

/// Finds where the edge filter may change a picture, so that it is run there alone: reading every pixel of a box
/// around the meshes costs a software rasteriser far more than this look at a copy in main memory.
class EdgeTiles {
public:
    /// The side of a tile in pixels, on a grid from the surface's corner.
    static constexpr int TILE = 4;

    /// The parts of `parts` that lie in tiles where some pixel may have as much contrast with its neighbours as the
    /// edge filter looks for (`level`, as the filter measures it): no pixel outside them does. `pixels` are those of
    /// `bounds`, a row at a time from the bottom; each part lies within it, and so do the pixels next to the part's,
    /// except where `bounds` ends, beyond which its edge pixels stand in for what lies there, as the filter reads.
    std::vector<Rect> Find(std::span<const Color32> pixels, const Rect& bounds, std::span<const Rect> parts,
                           float level);

private:
    struct Part {
        int x0, y0, x1, y1;
        int firstColumn, columns;
    };

    /// Marks the part's tiles in the band of its rows from `low` to before `high` that may hold an edge.
    void FindInBand(const Part& part, int low, int high);
    /// Adds those tiles, a run at a time, joining each run to one of `below` that is as wide and just below it.
    void AddRuns(const Part& part, int low, int high, std::vector<size_t>& below, std::vector<Rect>& found) const;
    /// The bytes of a row of the part and one pixel more on either side, the nearest row or pixel of `bounds`
    /// standing in beyond it.
    const std::uint8_t* PaddedRow(const Part& part, int y, std::vector<std::uint8_t>& into) const;

    std::span<const Color32> pixels;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    float limit = 0;
    // Kept from one call to the next, so that a frame allocates nothing.
    std::vector<std::uint8_t> padded, paddedBelow, paddedAbove;
    /// For each byte of the band's pixels, the largest difference across and upward found around it.
    std::vector<std::uint8_t> across, upward, widest;
    std::vector<bool> edgy;
};

}
