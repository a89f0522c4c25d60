#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <span>
#include <vector>

// A function so marked is compiled a second time for processors with wider registers, which take twice the bytes a
// step, and the wider one is chosen where it runs. Both work out the same numbers, so that a picture comes out the
// same on any processor. A third form for those with twice as many such registers is left out: there the smoothing's
// sums are fused into fewer roundings, which changes a few pixels by a shade, and its reads gathered a pixel at a time
// made it no faster.
#if defined(__x86_64__) && defined(__clang__)
#define WIDER_WHERE_AVAILABLE __attribute__((target_clones("avx2", "default")))
#else
#define WIDER_WHERE_AVAILABLE
#endif

namespace WendraGame::gpu {

/// Finds where the edge filter may change a picture, so that it is run there alone: measuring every pixel of a box
/// around the meshes costs the filter far more than this look.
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
    /// A part's tiles in the band of its rows from `low` to before `high`.
    struct Band {
        int low, high;
    };

    /// Notes which of the band's tiles may hold an edge.
    void FindInBand(const Part& part, const Band& band);
    /// Adds the band's tiles that may hold an edge, a run at a time, joining each run to one of `below` that is as
    /// wide and just below it.
    void AddRuns(const Part& part, const Band& band, std::vector<size_t>& below, std::vector<Rect>& found) const;
    /// The bytes of a row of `bounds`, the nearest row standing in beyond it.
    const std::uint8_t* Row(int y) const;

    std::span<const Color32> pixels;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    int limit = 0;
    /// The most that a byte of `across` and `widest` counts for; its square alone reaches `limit`.
    std::uint8_t held = 0;
    // What a band is worked in, kept from one call to the next, so that a frame allocates nothing.
    /// For each byte of the band's pixels, the largest difference across and upward found around it.
    std::vector<std::uint8_t> across, upward, widest;
    /// For each byte, its squares in `across` and `widest`, summed.
    std::vector<std::uint16_t> sums;
    /// For each of the band's tiles, whether it may hold an edge.
    std::vector<std::uint8_t> edgy;
};

}
