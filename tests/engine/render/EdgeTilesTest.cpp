/*
 * Paints eight pictures over two layouts of parts and checks the tiles found in each against a
 * pixel-by-pixel reference. The tiles become a count per pixel, set beside the contrast worked out
 * here from the same colours. A pixel near or over the level needs a tile, none may have two, and
 * each picture limits the share covered. A second search, on a copy spoiled away from the parts,
 * must give the same tiles.
 */
#include "engine/render/gpu/EdgeTiles.h"
#include "engine/render/gpu/EdgeFilter.h"

#include "engine/render/PaintedPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace WendraGame::gpu {
namespace {

/// The filter's own measure of the contrast around a pixel, in the filter's steps, the edge of `bounds` standing in
/// beyond it.
float Contrast(std::span<const Color32> pixels, const Rect& bounds, int x, int y) {
    // `x` and `y` count from the corner of `bounds`, whose rows lie one after another in `pixels`.
    const int width = static_cast<int>(bounds.width), height = static_cast<int>(bounds.height);
    const auto at = [&](int dx, int dy) {
        const Color32 pixel =
            pixels[static_cast<size_t>(std::clamp(y + dy, 0, height - 1) * width + std::clamp(x + dx, 0, width - 1))];
        return Vec4(pixel.r, pixel.g, pixel.b, pixel.a) / 255.0f;
    };
    // Each of the four is the mean of the 2x2 block around one corner of the pixel.
    const Vec4 a = 0.25f * (at(-1, -1) + at(0, -1) + at(-1, 0) + at(0, 0));
    const Vec4 b = 0.25f * (at(0, -1) + at(1, -1) + at(0, 0) + at(1, 0));
    const Vec4 c = 0.25f * (at(-1, 0) + at(0, 0) + at(-1, 1) + at(0, 1));
    const Vec4 d = 0.25f * (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1));
    // The middle column cancels out of slopeX, the middle row out of slopeY. Beside an upright
    // step from 100 to 117 in red, b and d are 108.5 and a and c are 100, so slopeX is 17/255 and
    // the contrast about 0.0044. On a line one pixel wide it is 0: only the neighbours show it.
    const Vec4 slopeX = b + d - a - c, slopeY = c + d - a - b;
    return glm::dot(slopeX, slopeX) + glm::dot(slopeY, slopeY);
}

struct Case {
    const char* name;
    std::function<Color32(int, int)> paint;
    /// At most this share of the parts' pixels lies in the tiles found.
    double mostFound;
};

// Rounds, then clamps before the cast, since the shading runs past a byte on the wide layout: x =
// 200 gives 400, held at 255.
std::uint8_t Byte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

TEST(EdgeTiles, EveryPixelThatTheFilterWouldChangeLiesInATileFoundAndPlainShadingInNone) {
    // Fixed seeds, and a generator apart for the stale pixels, so that spoiling a copy does not
    // shift the noise painted later.
    std::mt19937 random(7);
    std::mt19937 staleRandom(11);
    std::uniform_int_distribution<int> noise(0, 255);
    const Case cases[] = {
        {"one colour", [](int, int) { return Color32{120, 200, 90, 255}; }, 0},
        {"shading two steps a pixel",
         [](int x, int y) { return Color32{Byte(x * 2.0), Byte(40 + y * 1.5), Byte(200 - x * 1.2), 255}; }, 0},
        {"a slanted edge",
         [](int x, int y) { return x * 3 + y * 7 < 500 ? Color32{250, 240, 40, 255} : Color32{40, 30, 120, 255}; },
         0.2},
        {"a faint ring and step, under the level",
         [](int x, int y) {
             // Ring and step lie some nine pixels apart, so no 3x3 neighbourhood sees both and
             // their contrasts never add up.
             const double distance = std::hypot(x - 60.0, y - 50.0);
             return Color32{Byte(100 + (std::abs(distance - 30) < 1 ? 9 : 0) + (distance > 40 ? 5 : 0)), 100, 100, 255};
         },
         0},
        {"steps just over the level, upright and level",
         [](int x, int y) { return Color32{Byte(x < 50 ? 100 : 117), Byte(y < 70 ? 60 : 72), 50, 255}; }, 0.3},
        {"lone dots and a line one pixel wide",
         [](int x, int y) {
             const bool dot = (x % 37 == 5 && y % 29 == 3) || x == 77;
             return dot ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255};
         },
         0.3},
        {"a clear hole in an opaque picture",
         [](int x, int y) { return std::hypot(x - 30.0, y - 80.0) < 12 ? Color32{0, 0, 0, 0} : Color32{}; }, 0.1},
        {"noise", [&](int, int) { return Color32{Byte(noise(random)), 60, 60, 255}; }, 1},
    };
    // Parts that start and end off the tiles' grid, one inside another's copy, one at each edge of the surface; and
    // a large picture, whose parts reach across it.
    const PictureParts layouts[] = {
        {{3, 5, 150, 120}, {{8, 5, 61, 50}, {69, 10, 40, 77}, {3, 90, 33, 35}, {120, 60, 33, 65}}},
        {{0, 0, 500, 420}, {{0, 0, 500, 301}, {17, 301, 400, 119}}},
    };
    // One object serves every picture, so anything wrongly carried over from an earlier search
    // would show in a later one.
    EdgeTiles tiles;
    for (const auto& [bounds, parts] : layouts)
        for (const Case& picture : cases) {
            // Painted once and kept: the noise differs with each call, so painting again would
            // give another picture.
            const std::vector<Color32> pixels = Paint(bounds, picture.paint);
            const std::vector<Rect> found = tiles.Find(pixels, bounds, parts, EdgeFilter::LEVEL);
            // How many of the tiles found cover each pixel of the bounds.
            const int width = static_cast<int>(bounds.width);
            std::vector<int> covers(pixels.size());
            for (const Rect& tile : found)
                for (int y = static_cast<int>(tile.y); y < tile.Max().y; y++)
                    for (int x = static_cast<int>(tile.x); x < tile.Max().x; x++)
                        covers[(y - static_cast<int>(bounds.y)) * width + x - static_cast<int>(bounds.x)]++;
            // Takes places on the surface: in the first layout (8, 5) is entry 5 of the first row,
            // as the bounds start at (3, 5).
            const auto isFound = [&](int x, int y) {
                return covers[(y - static_cast<int>(bounds.y)) * width + x - static_cast<int>(bounds.x)];
            };
            double partPixels = 0, foundPixels = 0;
            int missed = 0;
            for (const Rect& part : parts) {
                for (int y = static_cast<int>(part.y); y < part.Max().y; y++) {
                    for (int x = static_cast<int>(part.x); x < part.Max().x; x++) {
                        const float contrast =
                            Contrast(pixels, bounds, x - static_cast<int>(bounds.x), y - static_cast<int>(bounds.y));
                        const auto count = isFound(x, y);
                        EXPECT_LE(count, 1) << picture.name << ": tiles overlap at " << x << ", " << y;
                        // The hundredth below the level leaves room for rounding: a pixel just
                        // short of it needs a tile too.
                        missed += contrast >= 0.99f * EdgeFilter::LEVEL && count == 0;
                        partPixels++;
                        foundPixels += static_cast<double>(count);
                    }
                }
            }
            EXPECT_EQ(missed, 0) << picture.name;
            // The look reads no further than a pixel beyond the parts, where the picture is read back for it: what
            // lies beyond may be left from an earlier frame.
            std::vector<Color32> stale = pixels;
            for (int y = 0; y < bounds.height; y++)
                for (int x = 0; x < width; x++) {
                    // Measured at pixel centres, exactly one ring around a part stays intact: for
                    // a part starting at x = 8, pixel 7 (centre 7.5) is kept and pixel 6 is
                    // spoiled.
                    const Vec2 at(bounds.x + static_cast<float>(x) + 0.5f, bounds.y + static_cast<float>(y) + 0.5f);
                    const bool near = std::ranges::any_of(parts, [&](const Rect& part) {
                        return at.x > part.x - 1 && at.x < part.Max().x + 1 && at.y > part.y - 1 &&
                               at.y < part.Max().y + 1;
                    });
                    if (!near)
                        stale[static_cast<size_t>(y * width + x)] = Color32{Byte(noise(staleRandom)), 0, 255, 255};
                }
            // Compares the lists in order, so the same tiles in another order fail too.
            EXPECT_EQ(tiles.Find(stale, bounds, parts, EdgeFilter::LEVEL), found)
                << picture.name << ": read beyond the parts";
            // With a share of 0, a single tile fails the picture.
            EXPECT_LE(foundPixels, picture.mostFound * partPixels) << picture.name;
            for (const Rect& tile : found) {
                // A tile must lie whole within one part; one straddling two that touch, as at y =
                // 301 in the large layout, fails.
                EXPECT_TRUE(
                    std::ranges::any_of(parts, [&](const Rect& part) { return part.Intersection(tile) == tile; }))
                    << picture.name << ": a tile outside the parts";
            }
        }
}

}
}
