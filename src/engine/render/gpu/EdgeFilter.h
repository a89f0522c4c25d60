#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/gpu/EdgeTiles.h"

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace WendraGame::gpu {

/// Smooths the jagged edges of meshes in a copy of the picture in main memory. A software rasteriser would run the
/// filter on its own threads with every pixel's branches taken and every read at the cost of a texture's; here a pixel
/// without an edge stops after the measure of its contrast, and the rest, eight at once, costs a fraction of that. A
/// large picture is cut into pieces that a few threads look over one after another, and they smooth the edges of each
/// piece looked over in batches, so that a piece with many edges holds up no thread.
class EdgeFilter {
public:
    /// How many pixels away the filter reads.
    static constexpr int REACH = 5;
    /// How much the filter's measure of contrast around a pixel must reach for the filter to change it: the sum over
    /// the channels of the squares of its slopes across and upward, each the difference between the averages of the
    /// two-by-two squares on either side of the pixel, with channels from 0 to 1.
    static constexpr float LEVEL = 0.004f;

    /// What the filter made of a piece of the parts: the tiles where an edge may be, as `EdgeTiles` finds them, and
    /// their pixels as filtered, one tile after another, each a row at a time from the bottom.
    struct Smoothed {
        std::vector<Rect> tiles;
        std::vector<Color32> pixels;
    };

    /// A filter that works on `threads` threads at most, the caller's among them.
    explicit EdgeFilter(int threads = RasteriserThreads());
    ~EdgeFilter();

    /// Smooths the pixels of `parts` whose contrast with their neighbours reaches `LEVEL` and leaves the others as
    /// they are. `pixels` are those of `bounds`, a row at a time from the bottom, and hold what was drawn within
    /// `REACH` of every part; beyond `bounds`, its edge pixels stand in for what lies there. The parts, within
    /// `bounds`, do not overlap; nor do the tiles of what is returned. What is returned lasts until the next call.
    std::span<const Smoothed> Apply(std::span<const Color32> pixels, const Rect& bounds, std::span<const Rect> parts);

    /// Fills the picture with the pixels of each of the places it was given, in their order, and tells `done` the
    /// index of each once its pixels are in.
    using Reader = std::function<void(const std::function<void(size_t)>& done)>;
    /// As `Apply`, with `pixels` filled meanwhile by `read` on the calling thread, place by place from `reads`, which
    /// do not overlap and together hold what the filter reads. Other threads look over each piece once the places it
    /// reads are in, so that copying the picture and looking over it overlap; with many threads, those would keep up
    /// with the reading, and the picture is read whole first.
    std::span<const Smoothed> Apply(std::span<const Color32> pixels, const Rect& bounds, std::span<const Rect> parts,
                                    std::span<const Rect> reads, const Reader& read);

    /// As many threads as the software rasteriser draws with (its own setting, if given, within the processor's
    /// cores): they wait for the filter meanwhile, so it may take that many without taking a core from anything.
    static int RasteriserThreads();

private:
    /// A pixel with an edge: where it lies among the filtered and in the picture.
    struct Edge {
        size_t index;
        int x, y;
    };

    /// A piece of the parts, and the notes of the look over it.
    struct Piece {
        std::vector<Rect> parts;
        /// A note for each pixel of its tiles; the first `found`, those with an edge.
        std::vector<Edge> edges;
        size_t found = 0;
        /// Whether its edges have been noted, so that they may be smoothed.
        std::atomic<bool> looked = false;
        /// The next batch of its edges to smooth.
        std::atomic<size_t> nextBatch = 0;
        /// How many of the places read must be in before it is looked over, and whether they are.
        size_t reads = 0;
        std::atomic<std::uint32_t> in = 0;
    };

    class Crew;

    /// Cuts the parts, of `area` pixels in all, into `count` pieces of about the same number of pixels, between rows of
    /// tiles, in their order.
    void Divide(std::span<const Rect> parts, double area, size_t count);
    /// Looks over pieces on the calling thread, with its own `look`, until no piece is left, and then smooths batches
    /// of the edges of those looked over until none is left: one piece may hold far more edges than another.
    void Work(EdgeTiles& look);
    /// Notes for each piece how many of `reads` must be in before it is looked over.
    void NoteReads(std::span<const Rect> reads);
    /// Lets a thread look over each piece whose places are among the first `count` read, once they are in.
    void ReadIn(size_t count);
    /// Finds the tiles of a piece where an edge may be and notes its edges.
    void Look(size_t piece, EdgeTiles& look);

    /// Copies the tiles' pixels into `into` and notes those with an edge first in `edges`; returns how many.
    WIDER_WHERE_AVAILABLE static size_t NoteEdges(std::span<const Color32> pixels, const Rect& bounds, Smoothed& into,
                                                  std::vector<Edge>& edges);
    /// Smooths the pixels of `edges` into `into`.
    WIDER_WHERE_AVAILABLE static void SmoothEdges(std::span<const Color32> pixels, const Rect& bounds,
                                                  std::span<const Edge> edges, Smoothed& into);

    /// One for each thread.
    std::vector<EdgeTiles> looks;
    /// As many as a call may cut its parts into.
    std::unique_ptr<Piece[]> pieces;
    std::vector<Smoothed> smoothed;
    // What a call works on, while it lasts.
    std::span<const Color32> picture;
    Rect pictureBounds;
    size_t pieceCount = 0;
    std::atomic<size_t> nextPiece = 0;
    /// How many pieces have been looked over, for a thread that waits for the last to be.
    std::atomic<std::uint32_t> lookedOver = 0;
    /// Started when a picture is first shared.
    std::unique_ptr<Crew> crew;
};

}
