#include "engine/render/gpu/EdgeTiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace WendraGame::gpu {

namespace {

constexpr int TILE_BYTES = 4 * EdgeTiles::TILE;

/// The filter measures contrast in floating point, which may round a little above what the bytes give.
constexpr float ROUNDING_ROOM = 0.98f;
/// Eight squares of this fit in 16 bits.
constexpr int HELD_MOST = 90;

/// Of each byte and the next one and the one after it, the largest.
WIDER_WHERE_AVAILABLE void Largest(std::uint8_t* __restrict into, const std::uint8_t* __restrict from, size_t count) {
    for (size_t i = 0; i < count; i++) {
        into[i] = std::max(std::max(from[i], from[i + 4]), from[i + 8]);
    }
}

/// The most rows of pixels whose differences `LargestDifferences` takes at once: a band's, and one on either side.
constexpr size_t ROWS_AT_ONCE = EdgeTiles::TILE + 2;
using Rows = std::array<const std::uint8_t*, ROWS_AT_ONCE>;

/// Of the differences between each byte of `a`'s rows and the same of `b`'s, the largest.
WIDER_WHERE_AVAILABLE void LargestDifferences(std::uint8_t* __restrict into, const Rows& a, const Rows& b,
                                              size_t count) {
    for (size_t i = 0; i < count; i++) {
        std::uint8_t largest = 0;
        for (size_t row = 0; row < ROWS_AT_ONCE; row++) {
            const std::uint8_t one = a[row][i], other = b[row][i];
            largest = std::max<std::uint8_t>(largest, std::max(one, other) - std::min(one, other));
        }
        into[i] = largest;
    }
}

/// The differences between two rows of bytes.
WIDER_WHERE_AVAILABLE void Difference(std::uint8_t* into, const std::uint8_t* a, const std::uint8_t* b, size_t count) {
    for (size_t i = 0; i < count; i++) {
        into[i] = std::max(a[i], b[i]) - std::min(a[i], b[i]);
    }
}

/// Of the differences between two rows of bytes, the larger of each and what `into` holds.
WIDER_WHERE_AVAILABLE void KeepLargerDifference(std::uint8_t* into, const std::uint8_t* a, const std::uint8_t* b,
                                                size_t count) {
    for (size_t i = 0; i < count; i++) {
        into[i] = std::max<std::uint8_t>(into[i], std::max(a[i], b[i]) - std::min(a[i], b[i]));
    }
}

/// The squares of the bytes of both, each first held to `most`, summed a byte at a time.
WIDER_WHERE_AVAILABLE void SumSquares(const std::uint8_t* __restrict across, const std::uint8_t* __restrict widest,
                                      size_t count, std::uint8_t most, std::uint16_t* __restrict into) {
    for (size_t i = 0; i < count; i++) {
        const std::uint16_t a = std::min(across[i], most), b = std::min(widest[i], most);
        into[i] = static_cast<std::uint16_t>(a * a + b * b);
    }
}

/// A tile's sums, four to each of its pixels.
using TileSums = std::uint16_t __attribute__((ext_vector_type(4 * EdgeTiles::TILE)));

/// For each tile, whether one of its pixels' four sums, added, reaches `limit`.
WIDER_WHERE_AVAILABLE void MarkTiles(const std::uint16_t* sums, size_t tiles, int limit, std::uint8_t* edgy) {
    for (size_t tile = 0; tile < tiles; tile++) {
        TileSums each;
        std::memcpy(&each, sums + tile * 4 * EdgeTiles::TILE, sizeof each);
        // Each sum added to the others of its pixel, in two steps: no total reaches 1 << 16.
        const TileSums pairs =
            each + __builtin_shufflevector(each, each, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        const TileSums totals =
            pairs + __builtin_shufflevector(pairs, pairs, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
        edgy[tile] = __builtin_reduce_max(totals) >= limit;
    }
}

}

// Around a pixel the filter's two slopes are each made of the differences between the pixels on either side of it
// (right less left, top less bottom) in its own row or column and the two next to it, weighted 1, 2 and 1 and
// divided by 4: no slope in a channel can be larger than the largest of those three differences. So where a pixel's
// largest such differences, taken over its band of rows and the rows next to it, squared and summed over the channels
// and both slopes, stay under the level, the filter leaves the pixel as it is; a tile is kept where one of its pixels
// may reach it.
std::vector<Rect> EdgeTiles::Find(std::span<const Color32> picture, const Rect& bounds, std::span<const Rect> parts,
                                  float level) {
    pixels = picture;
    width = static_cast<int>(bounds.width);
    height = static_cast<int>(bounds.height);
    originX = static_cast<int>(bounds.x);
    originY = static_cast<int>(bounds.y);
    // Every byte held to the least whose square reaches the limit leaves each sum as able to reach it, and all
    // eight of a pixel's squares then fit in 16 bits. A level too high for that is lowered, which finds more.
    limit = std::min(static_cast<int>(std::floor(level * 255 * 255 * ROUNDING_ROOM)), HELD_MOST * HELD_MOST);
    held = static_cast<std::uint8_t>(std::ceil(std::sqrt(static_cast<float>(limit))));
    std::vector<Rect> runs;
    std::vector<size_t> below;
    for (const Rect& rect : parts) {
        Part part{.x0 = std::max(static_cast<int>(std::floor(rect.x)) - originX, 0),
                  .y0 = std::max(static_cast<int>(std::floor(rect.y)) - originY, 0),
                  .x1 = std::min(static_cast<int>(std::ceil(rect.Max().x)) - originX, width),
                  .y1 = std::min(static_cast<int>(std::ceil(rect.Max().y)) - originY, height)};
        if (part.x0 >= part.x1 || part.y0 >= part.y1) continue;
        // Tiles lie on a grid from the surface's corner, whichever part they are of.
        part.firstColumn = (originX + part.x0) / TILE;
        part.columns = (originX + part.x1 - 1) / TILE - part.firstColumn + 1;
        const int firstRow = (originY + part.y0) / TILE, lastRow = (originY + part.y1 - 1) / TILE;
        below.clear();
        for (int row = firstRow; row <= lastRow; row++) {
            const Band band{.low = std::max(part.y0, row * TILE - originY),
                            .high = std::min(part.y1, (row + 1) * TILE - originY)};
            FindInBand(part, band);
            AddRuns(part, band, below, runs);
        }
    }
    return runs;
}

void EdgeTiles::FindInBand(const Part& part, const Band& band) {
    const int low = band.low, high = band.high;
    const size_t rowBytes = static_cast<size_t>(part.x1 - part.x0) * 4;
    // The band's bytes start where its first tile does, so that each tile is a block of its own; the pixels of the
    // tiles that lie outside the part differ by nothing.
    const size_t lead = static_cast<size_t>((originX + part.x0) % TILE) * 4;
    const size_t tileBytes = static_cast<size_t>(part.columns) * TILE_BYTES;
    // Beyond the edge of the picture its edge pixels stand in for what lies there, so that a pixel at the edge is
    // compared with itself on that side.
    const int first = std::max(part.x0, 1), end = std::min(part.x1, width - 1);
    // Each row of the part is written whole by the first pass over it; only the tiles' bytes outside it are cleared.
    const size_t after = lead + rowBytes;
    across.resize(tileBytes);
    widest.resize(tileBytes);
    for (std::vector<std::uint8_t>* bytes : {&across, &widest}) {
        std::memset(bytes->data(), 0, lead);
        std::memset(bytes->data() + after, 0, tileBytes - after);
    }
    // Between the pixels on either side of each, in all the band's rows and those next to it at once; where there are
    // fewer, the last is taken again, which changes no largest difference.
    const auto rows = [&](int from, int to, int offset) {
        Rows taken;
        for (size_t at = 0; at < ROWS_AT_ONCE; at++)
            taken[at] = Row(std::min(from + static_cast<int>(at), to)) + offset * 4;
        return taken;
    };
    if (first < end) {
        LargestDifferences(across.data() + lead + static_cast<size_t>(first - part.x0) * 4,
                           rows(low - 1, high, first + 1), rows(low - 1, high, first - 1),
                           static_cast<size_t>(end - first) * 4);
    }
    for (int y = low - 1; y <= high; y++) {
        const std::uint8_t* row = Row(y);
        std::uint8_t* into = across.data() + lead;
        const auto differ = y == low - 1 ? Difference : KeepLargerDifference;
        if (width == 1) {
            if (y == low - 1) std::memset(into, 0, 4);
            continue;
        }
        if (part.x0 == 0) differ(into, row + 4, row, 4);
        if (part.x1 == width) differ(into + rowBytes - 4, row + (width - 1) * 4, row + (width - 2) * 4, 4);
    }
    // Upward: the pixels above and below each, in its column and the columns next to it, from the column before the
    // part's to the one after it.
    const int left = std::max(part.x0 - 1, 0), right = std::min(part.x1, width - 1);
    const size_t from = static_cast<size_t>(left - part.x0 + 1) * 4, count = static_cast<size_t>(right - left + 1) * 4;
    upward.resize(rowBytes + 8);
    LargestDifferences(upward.data() + from, rows(low + 1, high, left), rows(low - 1, high - 2, left), count);
    if (part.x0 == 0) std::memcpy(upward.data(), upward.data() + 4, 4);
    if (part.x1 == width) std::memcpy(upward.data() + rowBytes + 4, upward.data() + rowBytes, 4);
    Largest(widest.data() + lead, upward.data(), rowBytes);

    // Each pixel's own bound, since the largest difference of one channel and that of another may lie at different
    // pixels of a tile.
    sums.resize(tileBytes);
    SumSquares(across.data(), widest.data(), tileBytes, held, sums.data());
    edgy.resize(static_cast<size_t>(part.columns));
    MarkTiles(sums.data(), edgy.size(), limit, edgy.data());
}

void EdgeTiles::AddRuns(const Part& part, const Band& band, std::vector<size_t>& below,
                        std::vector<Rect>& found) const {
    const int low = band.low, high = band.high;
    // Runs of tiles in the band that may hold an edge, each joined to the one below it where the two are as wide.
    std::vector<size_t> here;
    // Both lie from left to right, so the one below each run is looked for from where the last was.
    size_t next = 0;
    for (int column = 0; column < part.columns;) {
        if (!edgy[column]) {
            column++;
            continue;
        }
        int end = column + 1;
        while (end < part.columns && edgy[end])
            end++;
        const float left =
            static_cast<float>(std::max(part.x0, (part.firstColumn + column) * TILE - originX) + originX);
        const float right = static_cast<float>(std::min(part.x1, (part.firstColumn + end) * TILE - originX) + originX);
        while (next < below.size() && found[below[next]].x < left)
            next++;
        const bool same = next < below.size() && found[below[next]].x == left && found[below[next]].Max().x == right &&
                          found[below[next]].Max().y == low + originY;
        if (same) {
            Rect& joined = found[below[next]];
            joined.height = static_cast<float>(high + originY) - joined.y;
            here.push_back(below[next]);
        } else {
            here.push_back(found.size());
            found.push_back({left, static_cast<float>(low + originY), right - left, static_cast<float>(high - low)});
        }
        column = end;
    }
    below = std::move(here);
}

const std::uint8_t* EdgeTiles::Row(int y) const {
    return reinterpret_cast<const std::uint8_t*>(&pixels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width]);
}

}
