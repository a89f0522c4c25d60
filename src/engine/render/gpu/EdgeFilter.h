#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/gpu/EdgeTiles.h"

#include <array>
#include <span>
#include <vector>

namespace WendraGame::gpu {

/// Smooths the jagged edges of meshes in a copy of the picture in main memory. A software rasteriser would run the
/// filter on its own threads with every pixel's branches taken and every read at the cost of a texture's; here a pixel
/// without an edge stops after the measure of its contrast, and the rest costs a fraction of that.
class EdgeFilter {
public:
    /// How many pixels away the filter reads.
    static constexpr int REACH = 5;
    /// How much the filter's measure of contrast around a pixel must reach for the filter to change it: the sum over
    /// the channels of the squares of its slopes across and upward, each the difference between the averages of the
    /// two-by-two squares on either side of the pixel, with channels from 0 to 1.
    static constexpr float LEVEL = 0.004f;

    /// What the filter made of a share of the parts: the tiles where an edge may be, as `EdgeTiles` finds them, and
    /// their pixels as filtered, one tile after another, each a row at a time from the bottom.
    struct Smoothed {
        std::vector<Rect> tiles;
        std::vector<Color32> pixels;
    };

    /// Smooths the pixels of `parts` whose contrast with their neighbours reaches `LEVEL` and leaves the others as
    /// they are. `pixels` are those of `bounds`, a row at a time from the bottom, and hold what was drawn within
    /// `REACH` of every part; beyond `bounds`, its edge pixels stand in for what lies there. The parts, within
    /// `bounds`, do not overlap; nor do the tiles of what is returned.
    std::span<const Smoothed> Apply(std::span<const Color32> pixels, const Rect& bounds, std::span<const Rect> parts);

private:
    /// A pixel with an edge: where it lies among the filtered and in the picture, and its slopes' squares and product.
    struct Edge {
        size_t index;
        int x, y;
        float xx, xy, yy;
    };

    /// What one thread works on, kept from one call to the next so that a frame allocates next to nothing.
    struct Share {
        void Filter(std::span<const Color32> pixels, const Rect& bounds, Smoothed& into);
        /// Copies the tiles' pixels into `into` and notes those with an edge in `edges`; returns how many.
        WIDER_WHERE_AVAILABLE size_t NoteEdges(std::span<const Color32> pixels, const Rect& bounds, Smoothed& into);
        /// Smooths the first `found` of `edges` into `into`.
        WIDER_WHERE_AVAILABLE void SmoothEdges(std::span<const Color32> pixels, const Rect& bounds, size_t found,
                                               Smoothed& into) const;

        std::vector<Rect> parts;
        EdgeTiles look;
        std::vector<Edge> edges;
    };

    /// Gives the first share the parts' first rows, to about half of their pixels, and the second the rest.
    void Divide(std::span<const Rect> parts);

    std::array<Share, 2> shares;
    std::array<Smoothed, 2> smoothed;
};

}
