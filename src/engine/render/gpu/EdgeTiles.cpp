#include "engine/render/gpu/EdgeTiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace WendraGame::gpu {

namespace {

constexpr int TILE_BYTES = 4 * EdgeTiles::TILE;

/// The filter measures contrast in floating point, which may round a little above what the bytes give.
constexpr float ROUNDING_ROOM = 0.98f;

void KeepLarger(std::uint8_t* into, const std::uint8_t* from, size_t count) {
    for (size_t i = 0; i < count; i++) {
        into[i] = std::max(into[i], from[i]);
    }
}

/// Of the differences between two rows of bytes, the larger of each and what `into` holds.
void KeepLargerDifference(std::uint8_t* into, const std::uint8_t* a, const std::uint8_t* b, size_t count) {
    for (size_t i = 0; i < count; i++) {
        into[i] = std::max<std::uint8_t>(into[i], std::max(a[i], b[i]) - std::min(a[i], b[i]));
    }
}

/// The largest of each channel in a tile's bytes.
void Fold(const std::uint8_t* tile, std::uint8_t* into) {
    std::uint8_t half[TILE_BYTES / 2];
    for (int i = 0; i < TILE_BYTES / 2; i++) {
        half[i] = std::max(tile[i], tile[i + TILE_BYTES / 2]);
    }
    for (int size = TILE_BYTES / 4; size >= 4; size /= 2) {
        for (int i = 0; i < size; i++) {
            half[i] = std::max(half[i], half[i + size]);
        }
    }
    std::memcpy(into, half, 4);
}

}

// Around a pixel the filter's two slopes are each made of the differences between the pixels on either side of it
// (right less left, top less bottom) in its own row or column and the two next to it, weighted 1, 2 and 1 and
// divided by 4: no slope in a channel can be larger than the largest of those three differences. So where, over a
// tile, the largest such differences of each channel, squared and summed for both slopes, stay under the level, no
// pixel of the tile reaches it.
std::vector<Rect> EdgeTiles::Find(std::span<const Color32> picture, const Rect& bounds, std::span<const Rect> parts,
                                  float level) {
    pixels = picture;
    width = static_cast<int>(bounds.width);
    height = static_cast<int>(bounds.height);
    originX = static_cast<int>(bounds.x);
    originY = static_cast<int>(bounds.y);
    limit = level * 255 * 255 * ROUNDING_ROOM;
    std::vector<Rect> found;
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
        std::vector<size_t> below;
        for (int row = firstRow; row <= lastRow; row++) {
            const int low = std::max(part.y0, row * TILE - originY),
                      high = std::min(part.y1, (row + 1) * TILE - originY);
            FindInBand(part, low, high);
            AddRuns(part, low, high, below, found);
        }
    }
    return found;
}

void EdgeTiles::FindInBand(const Part& part, int low, int high) {
    const size_t rowBytes = static_cast<size_t>(part.x1 - part.x0) * 4;
    // The band's bytes start where its first tile does, so that each tile is a block of its own; the pixels of the
    // tiles that lie outside the part differ by nothing.
    const size_t lead = static_cast<size_t>((originX + part.x0) % TILE) * 4;
    const size_t tileBytes = static_cast<size_t>(part.columns) * TILE_BYTES;
    // Across: the pixels left and right of each, in the band's rows and the rows next to them.
    across.assign(tileBytes, 0);
    for (int y = low - 1; y <= high; y++) {
        const std::uint8_t* row = PaddedRow(part, y, padded);
        KeepLargerDifference(across.data() + lead, row + 8, row, rowBytes);
    }
    // Upward: the pixels above and below each, in its column and the columns next to it.
    upward.assign(rowBytes + 8, 0);
    for (int y = low; y < high; y++) {
        KeepLargerDifference(upward.data(), PaddedRow(part, y + 1, paddedAbove), PaddedRow(part, y - 1, paddedBelow),
                             rowBytes + 8);
    }
    widest.assign(tileBytes, 0);
    std::memcpy(widest.data() + lead, upward.data(), rowBytes);
    KeepLarger(widest.data() + lead, upward.data() + 4, rowBytes);
    KeepLarger(widest.data() + lead, upward.data() + 8, rowBytes);

    edgy.resize(static_cast<size_t>(part.columns));
    for (int column = 0; column < part.columns; column++) {
        std::uint8_t largest[8];
        Fold(&across[static_cast<size_t>(column) * TILE_BYTES], largest);
        Fold(&widest[static_cast<size_t>(column) * TILE_BYTES], largest + 4);
        float sum = 0;
        for (const int difference : largest) {
            sum += static_cast<float>(difference * difference);
        }
        edgy[column] = sum >= limit;
    }
}

void EdgeTiles::AddRuns(const Part& part, int low, int high, std::vector<size_t>& below,
                        std::vector<Rect>& found) const {
    // Runs of tiles in the band that may hold an edge, each joined to the one below it where the two are as wide.
    std::vector<size_t> here;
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
        const auto same = std::ranges::find_if(below, [&](size_t at) {
            return found[at].x == left && found[at].Max().x == right && found[at].Max().y == low + originY;
        });
        if (same != below.end()) {
            found[*same].height = static_cast<float>(high + originY) - found[*same].y;
            here.push_back(*same);
        } else {
            here.push_back(found.size());
            found.push_back({left, static_cast<float>(low + originY), right - left, static_cast<float>(high - low)});
        }
        column = end;
    }
    below = std::move(here);
}

const std::uint8_t* EdgeTiles::PaddedRow(const Part& part, int y, std::vector<std::uint8_t>& into) const {
    const Color32* row = &pixels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width];
    if (part.x0 > 0 && part.x1 < width) return reinterpret_cast<const std::uint8_t*>(row + part.x0 - 1);
    const int count = part.x1 - part.x0;
    into.resize(static_cast<size_t>(count + 2) * 4);
    std::memcpy(into.data() + 4, row + part.x0, static_cast<size_t>(count) * 4);
    std::memcpy(into.data(), row + std::max(part.x0 - 1, 0), 4);
    std::memcpy(into.data() + static_cast<size_t>(count + 1) * 4, row + std::min(part.x1, width - 1), 4);
    return into.data();
}

}
