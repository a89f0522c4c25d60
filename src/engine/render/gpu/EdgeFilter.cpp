#include "engine/render/gpu/EdgeFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace WendraGame::gpu {

namespace {

// A pixel's four channels in one register, so that each step works on all of them at once.
using Floats = float __attribute__((ext_vector_type(4)));
using Ints = std::int32_t __attribute__((ext_vector_type(4)));
using Bytes = std::uint8_t __attribute__((ext_vector_type(4)));

Ints AsInts(const Color32& pixel) {
    Bytes bytes;
    std::memcpy(&bytes, &pixel, sizeof bytes);
    return __builtin_convertvector(bytes, Ints);
}

Floats AsFloats(const Color32& pixel) {
    return __builtin_convertvector(AsInts(pixel), Floats) * (1.0f / 255.0f);
}

Floats Mix(Floats from, Floats to, float share) {
    return from + (to - from) * share;
}

Floats Larger(Floats a, Floats b) {
    return a > b ? a : b;
}

Floats Smaller(Floats a, Floats b) {
    return a < b ? a : b;
}

std::int32_t Sum(Ints values) {
    return values.x + values.y + values.z + values.w;
}

/// Waking a helper and waiting for it costs some microseconds, as much as looking over many pixels for edges: a picture
/// is shared from this many pixels, and a piece has at least a quarter of that.
constexpr double SHARED_FROM = 65536;
constexpr double LEAST_PIECE = SHARED_FROM / 4;
/// Pieces for each thread, so that those that take longer even out.
constexpr size_t PIECES_A_THREAD = 4;
/// Edges smoothed in a batch: some tens of microseconds.
constexpr size_t BATCH_EDGES = 512;

/// More than the filter reads beyond a pixel.
constexpr int FAR_OUT = 16;

/// The pixels of a picture, the nearest edge pixel standing in for each beyond it.
class Pixels {
public:
    Pixels(std::span<const Color32> pixels, int width, int height) : pixels(pixels), width(width), height(height) {}

    const Color32* Row(int y) const { return &pixels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width]; }
    int Column(int x) const { return std::clamp(x, 0, width - 1); }

    /// Between the four pixels around a place, as a filtered read of a texture is; pixel `x`, `y` lies at `x`, `y`.
    Floats Between(Vec2 place) const {
        // Rounded down, for a place no further than the filter reads beyond the picture's edge.
        const int x0 = static_cast<int>(place.x + FAR_OUT) - FAR_OUT,
                  y0 = static_cast<int>(place.y + FAR_OUT) - FAR_OUT;
        const Color32 *below = Row(y0), *above = Row(y0 + 1);
        const int left = Column(x0), right = Column(x0 + 1);
        const float across = place.x - static_cast<float>(x0);
        return Mix(Mix(AsFloats(below[left]), AsFloats(below[right]), across),
                   Mix(AsFloats(above[left]), AsFloats(above[right]), across), place.y - static_cast<float>(y0));
    }

    std::span<const Color32> pixels;
    int width, height;
};

/// The nine pixels around one, by column (left, at, right) and row (low, mid, high).
struct Around {
    Floats At(int column, int row) const { return AsFloats(rows[row][columns[column]]); }

    const Color32* rows[3];
    int columns[3];
};

/// What the filter makes of a pixel at `place` that has an edge, by the squares and the product of its slopes across
/// and upward (`xx`, `xy`, `yy`), in any unit.
Floats SmoothedPixel(const Around& around, const Pixels& pixels, Vec2 place, float xx, float xy, float yy) {
    const Floats p00 = around.At(0, 0), p10 = around.At(1, 0), p20 = around.At(2, 0);
    const Floats p01 = around.At(0, 1), p11 = around.At(1, 1), p21 = around.At(2, 1);
    const Floats p02 = around.At(0, 2), p12 = around.At(1, 2), p22 = around.At(2, 2);
    // The nearer an edge is to level or upright, the longer its steps and the further the blur must reach.
    const Vec2 across = xx > yy ? Vec2(-xy, xx) : Vec2(-yy, xy);
    const Vec2 along = across / std::sqrt(std::max(glm::dot(across, across), 1e-20f));
    const Vec2 reach = along * std::clamp(0.5f / (std::min(std::abs(along.x), std::abs(along.y)) + 0.001f), 1.0f, 3.5f);
    // The two near reads, a third of the reach either way, blended from the nine pixels.
    const Vec2 step = glm::clamp(reach * 0.35f, -1.0f, 1.0f);
    const Vec3 wx(std::max(-step.x, 0.0f), 1.0f - std::abs(step.x), std::max(step.x, 0.0f));
    const Vec3 wy(std::max(-step.y, 0.0f), 1.0f - std::abs(step.y), std::max(step.y, 0.0f));
    const Floats near = 0.5f * ((p00 + p22) * (wx.x * wy.x + wx.z * wy.z) + (p20 + p02) * (wx.z * wy.x + wx.x * wy.z) +
                                (p10 + p12) * (wx.y * (wy.x + wy.z)) + (p01 + p21) * (wy.y * (wx.x + wx.z))) +
                        p11 * (wx.y * wy.y);
    const Floats wide = 0.5f * near + 0.25f * (pixels.Between(place + reach) + pixels.Between(place - reach));
    // Reaching past a corner would bring in a colour that does not belong here: the averages of the four
    // two-by-two squares that meet at the pixel's corners bound what belongs.
    const Floats a = 0.25f * (p00 + p10 + p01 + p11), b = 0.25f * (p10 + p20 + p11 + p21);
    const Floats c = 0.25f * (p01 + p11 + p02 + p12), d = 0.25f * (p11 + p21 + p12 + p22);
    const Floats stray =
        Larger(wide - Larger(Larger(a, b), Larger(c, d)), Smaller(Smaller(a, b), Smaller(c, d)) - wide);
    return std::max(std::max(stray.r, stray.g), stray.b) > 0.1f ? near : wide;
}

Color32 AsColor(Floats channels) {
    const Floats scaled = Smaller(Larger(channels, Floats(0.0f)), Floats(1.0f)) * 255.0f + 0.5f;
    const Bytes bytes = __builtin_convertvector(__builtin_convertvector(scaled, Ints), Bytes);
    Color32 pixel;
    std::memcpy(&pixel, &bytes, sizeof pixel);
    return pixel;
}

}

/// Helper threads that sleep until they are called to a round of work and take part in it while it lasts. One that
/// wakes after its round has ended sits it out, so that a round never waits for a thread that the machine has not run.
/// Each thread that wakes calls two more, so that the caller does not wake them all one after another itself.
class EdgeFilter::Crew {
public:
    /// `work` is given the number of the thread that runs it: 0 for the caller of `Run`, then 1 for each helper.
    Crew(int helpers, std::function<void(int)> work)
        : work(std::move(work)), count(helpers), calls(std::make_unique<std::atomic<std::uint32_t>[]>(helpers + 1)) {
        for (int helper = 1; helper <= helpers; helper++) {
            threads.emplace_back([this, helper] { Serve(helper); });
        }
    }

    ~Crew() {
        ending = true;
        for (int helper = 1; helper <= count; helper++) {
            Call(helper);
        }
        threads.clear();
    }

    /// Runs the work on the calling thread, and on each of the first `helpers` that wakes meanwhile; returns when all
    /// that took part have finished.
    void Run(int helpers) {
        called = helpers;
        open = true;
        CallFrom(0);
        work(0);
        open = false;
        for (int busy = working; busy != 0; busy = working) {
            working.wait(busy);
        }
    }

private:
    void Call(int helper) {
        calls[helper]++;
        calls[helper].notify_one();
    }

    void CallFrom(int thread) {
        for (const int helper : {2 * thread + 1, 2 * thread + 2}) {
            if (helper <= called) Call(helper);
        }
    }

    void Serve(int helper) {
        for (std::uint32_t seen = 0; !ending;) {
            calls[helper].wait(seen);
            seen = calls[helper];
            if (ending) return;
            // Whoever takes part counts itself in before it looks whether the round is still open, and the caller
            // closes it before it looks who is still at work: so no helper works once the caller has seen none.
            working++;
            if (open) {
                CallFrom(helper);
                work(helper);
            }
            if (--working == 0) working.notify_one();
        }
    }

    std::function<void(int)> work;
    const int count;
    /// For each helper, how often it has been called: it sleeps while that stays as it saw it.
    std::unique_ptr<std::atomic<std::uint32_t>[]> calls;
    std::atomic<int> called = 0;
    std::atomic<int> working = 0;
    std::atomic<bool> open = false;
    std::atomic<bool> ending = false;
    std::vector<std::jthread> threads;
};

EdgeFilter::EdgeFilter(int threads) : looks(static_cast<size_t>(std::max(threads, 1))) {}

EdgeFilter::~EdgeFilter() = default;

int EdgeFilter::RasteriserThreads() {
    const int cores = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
    const char* given = std::getenv("LP_NUM_THREADS");
    const int threads = given ? std::atoi(given) : 0;
    return threads > 0 ? std::min(threads, cores) : cores;
}

std::span<const EdgeFilter::Smoothed> EdgeFilter::Apply(std::span<const Color32> pixels, const Rect& bounds,
                                                        std::span<const Rect> parts) {
    double area = 0;
    for (const Rect& part : parts) {
        area += static_cast<double>(part.width) * part.height;
    }
    const size_t threads = looks.size();
    const size_t count = area < SHARED_FROM || threads == 1
                             ? 1
                             : std::min(threads * PIECES_A_THREAD, static_cast<size_t>(area / LEAST_PIECE));
    Divide(parts, area, count);
    if (pieceCount == 0) return {};
    if (smoothed.size() < pieceCount) smoothed.resize(pieceCount);
    picture = pixels;
    pictureBounds = bounds;
    nextPiece = 0;
    looked = 0;
    batched = false;
    nextBatch = 0;
    if (pieceCount <= 1) {
        Work(looks[0]);
    } else {
        if (!crew) {
            crew = std::make_unique<Crew>(static_cast<int>(threads) - 1,
                                          [this](int thread) { Work(looks[static_cast<size_t>(thread)]); });
        }
        // The rasteriser's threads wait for what is drawn after the filter, so the helpers take no core from them.
        crew->Run(static_cast<int>(std::min(threads, pieceCount) - 1));
    }
    return std::span(smoothed).first(pieceCount);
}

void EdgeFilter::Divide(std::span<const Rect> parts, double area, size_t count) {
    if (pieces.size() < count) pieces.resize(count);
    for (Piece& piece : pieces) {
        piece.parts.clear();
    }
    const double each = area / static_cast<double>(count);
    size_t piece = 0;
    double filled = 0;
    for (Rect part : parts) {
        while (true) {
            const double pixels = static_cast<double>(part.width) * part.height;
            if (filled + pixels <= each || piece + 1 == count) {
                pieces[piece].parts.push_back(part);
                filled += pixels;
                break;
            }
            // Cut between rows of tiles, so that no tile lies in two pieces; a piece takes a row of them at least.
            constexpr auto TILE = static_cast<float>(EdgeTiles::TILE);
            float cut = std::floor((part.y + static_cast<float>((each - filled) / part.width)) / TILE) * TILE;
            if (filled == 0) cut = std::max(cut, (std::floor(part.y / TILE) + 1) * TILE);
            if (cut >= part.Max().y) {
                pieces[piece].parts.push_back(part);
                filled += pixels;
                break;
            }
            if (cut > part.y) {
                pieces[piece].parts.push_back({part.x, part.y, part.width, cut - part.y});
                part = {part.x, cut, part.width, part.Max().y - cut};
            }
            piece++;
            filled = 0;
        }
    }
    pieceCount = pieces[piece].parts.empty() ? piece : piece + 1;
}

void EdgeFilter::Work(EdgeTiles& look) {
    for (size_t piece = nextPiece++; piece < pieceCount; piece = nextPiece++) {
        Look(piece, look);
        if (++looked == pieceCount) CutBatches();
    }
    // Only the look over the last pieces is left: a short wait.
    batched.wait(false);
    for (size_t next = nextBatch++; next < batches.size(); next = nextBatch++) {
        const Batch& batch = batches[next];
        const std::span<const Edge> edges = pieces[batch.piece].edges;
        SmoothEdges(picture, pictureBounds, edges.subspan(batch.first, batch.end - batch.first), smoothed[batch.piece]);
    }
}

void EdgeFilter::Look(size_t at, EdgeTiles& look) {
    Piece& piece = pieces[at];
    Smoothed& into = smoothed[at];
    into.tiles = look.Find(picture, pictureBounds, piece.parts, LEVEL);
    size_t count = 0;
    for (const Rect& tile : into.tiles) {
        count += static_cast<size_t>(tile.width) * static_cast<size_t>(tile.height);
    }
    into.pixels.resize(count);
    piece.edges.resize(count);
    piece.found = NoteEdges(picture, pictureBounds, into, piece.edges);
}

void EdgeFilter::CutBatches() {
    batches.clear();
    for (size_t piece = 0; piece < pieceCount; piece++) {
        for (size_t first = 0; first < pieces[piece].found; first += BATCH_EDGES) {
            batches.push_back({piece, first, std::min(first + BATCH_EDGES, pieces[piece].found)});
        }
    }
    batched = true;
    batched.notify_all();
}

// Around a pixel the filter's slope across is the difference between the columns on either side of it, each summed
// over the three rows weighted 1, 2 and 1 and divided by 4 (the averages of the four two-by-two squares that meet at
// its corners, right less left), and the slope upward likewise: so both are sums of whole bytes, measured exactly.
WIDER_WHERE_AVAILABLE size_t EdgeFilter::NoteEdges(std::span<const Color32> pixels, const Rect& bounds, Smoothed& into,
                                                   std::vector<Edge>& edges) {
    const Pixels picture(pixels, static_cast<int>(bounds.width), static_cast<int>(bounds.height));
    const glm::ivec2 origin(bounds.Min());
    // The slopes' squares, in bytes, summed over the channels: four times 255 to a slope of 1.
    constexpr float LIMIT = LEVEL * 16 * 255 * 255;
    size_t next = 0, found = 0;
    for (const Rect& tile : into.tiles) {
        const glm::ivec2 low = glm::ivec2(tile.Min()) - origin, high = glm::ivec2(glm::ceil(tile.Max())) - origin;
        for (int y = low.y; y < high.y; y++) {
            const Color32 *below = picture.Row(y - 1), *row = picture.Row(y), *above = picture.Row(y + 1);
            std::memcpy(&into.pixels[next], row + low.x, static_cast<size_t>(high.x - low.x) * sizeof(Color32));
            // For each column, its three rows weighted 1, 2 and 1, and its top less its bottom.
            const auto weighed = [&](int x) { return AsInts(below[x]) + 2 * AsInts(row[x]) + AsInts(above[x]); };
            const auto rising = [&](int x) { return AsInts(above[x]) - AsInts(below[x]); };
            const int first = picture.Column(low.x - 1);
            Ints weighedLeft = weighed(first), weighedAt = weighed(low.x);
            Ints risingLeft = rising(first), risingAt = rising(low.x);
            for (int x = low.x; x < high.x; x++, next++) {
                const int right = picture.Column(x + 1);
                const Ints weighedRight = weighed(right), risingRight = rising(right);
                const Ints slopeX = weighedRight - weighedLeft, slopeY = risingLeft + 2 * risingAt + risingRight;
                const auto xx = static_cast<float>(Sum(slopeX * slopeX)), yy = static_cast<float>(Sum(slopeY * slopeY));
                edges[found] = {next, x, y, xx, static_cast<float>(Sum(slopeX * slopeY)), yy};
                found += xx + yy >= LIMIT;
                weighedLeft = weighedAt;
                weighedAt = weighedRight;
                risingLeft = risingAt;
                risingAt = risingRight;
            }
        }
    }
    return found;
}

WIDER_WHERE_AVAILABLE void EdgeFilter::SmoothEdges(std::span<const Color32> pixels, const Rect& bounds,
                                                   std::span<const Edge> edges, Smoothed& into) {
    const Pixels picture(pixels, static_cast<int>(bounds.width), static_cast<int>(bounds.height));
    for (const Edge& edge : edges) {
        const Around around{{picture.Row(edge.y - 1), picture.Row(edge.y), picture.Row(edge.y + 1)},
                            {picture.Column(edge.x - 1), edge.x, picture.Column(edge.x + 1)}};
        into.pixels[edge.index] =
            AsColor(SmoothedPixel(around, picture, Vec2(edge.x, edge.y), edge.xx, edge.xy, edge.yy));
    }
}

}
