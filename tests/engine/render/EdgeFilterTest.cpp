#include "engine/render/gpu/EdgeFilter.h"

#include "engine/render/PaintedPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace WendraGame::gpu {
namespace {

constexpr Color32 SUN{250, 212, 74, 255};
constexpr Color32 INK{43, 42, 76, 255};
constexpr Color32 CLEAR{0, 0, 0, 0};

bool Between(std::uint8_t value, std::uint8_t one, std::uint8_t other) {
    return value >= std::min(one, other) && value <= std::max(one, other);
}

/// The picture of `bounds` once the filter has smoothed it within the parts.
std::vector<Color32> Filtered(EdgeFilter& filter, const std::vector<Color32>& pixels, const Rect& bounds,
                              std::span<const Rect> parts) {
    std::vector<Color32> filtered = pixels;
    for (const EdgeFilter::Smoothed& share : filter.Apply(pixels, bounds, parts)) {
        auto next = share.pixels.begin();
        for (const Rect& tile : share.tiles)
            for (int y = static_cast<int>(tile.y); y < tile.Max().y; y++)
                for (int x = static_cast<int>(tile.x); x < tile.Max().x; x++)
                    filtered[static_cast<size_t>((y - static_cast<int>(bounds.y)) * bounds.width + x -
                                                 static_cast<int>(bounds.x))] = *next++;
        EXPECT_EQ(next, share.pixels.end());
    }
    return filtered;
}

TEST(EdgeFilter, SmoothsAnEdgeIntoShadesBetweenItsColoursAndLeavesPlainShadingAsItIs) {
    const Rect bounds{8, 4, 64, 48};
    const Rect whole[] = {bounds};
    struct Case {
        const char* name;
        std::function<Color32(int, int)> paint;
        Color32 one, other;
    };
    const Case cases[] = {
        {"slanted", [](int x, int y) { return x * 3 + y * 7 < 320 ? SUN : INK; }, SUN, INK},
        {"nearly upright", [](int x, int y) { return x * 9 + y < 400 ? SUN : INK; }, SUN, INK},
        {"nearly level", [](int x, int y) { return x + y * 11 < 380 ? SUN : INK; }, SUN, INK},
        {"a clear hole", [](int x, int y) { return std::hypot(x - 40.0, y - 28.0) < 9 ? CLEAR : SUN; }, CLEAR, SUN},
    };
    EdgeFilter filter;
    for (const Case& edge : cases) {
        const std::vector<Color32> pixels = Paint(bounds, edge.paint);
        const std::vector<Color32> smoothed = Filtered(filter, pixels, bounds, whole);
        std::set<int> shades;
        int changed = 0;
        for (size_t i = 0; i < pixels.size(); i++) {
            const Color32 before = pixels[i], after = smoothed[i];
            for (const auto channel : {&Color32::r, &Color32::g, &Color32::b, &Color32::a}) {
                EXPECT_TRUE(Between(after.*channel, edge.one.*channel, edge.other.*channel))
                    << edge.name << ": beyond both colours at " << i;
            }
            changed += !(after == before);
            shades.insert(after.r);
        }
        // The edge's steps, not only the pixels next to it, take shades of their own.
        EXPECT_GT(shades.size(), 5u) << edge.name;
        EXPECT_GT(changed, 40) << edge.name;
        EXPECT_LT(changed, 400) << edge.name;
    }
    // Shading of two steps a pixel stays under the level.
    const std::vector<Color32> shading = Paint(bounds, [](int x, int y) {
        return Color32{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(40 + y), 90, 255};
    });
    EXPECT_TRUE(Filtered(filter, shading, bounds, whole) == shading);
}

TEST(EdgeFilter, ReadsNothingBeyondItsReachAndTakesTheEdgePixelsForWhatLiesBeyondThePicture) {
    const auto paint = [](int x, int y) {
        const bool inside = std::hypot(x - 30.0, y - 20.0) < 12 || (x > 50 && y * 2 > x);
        return inside ? SUN : INK;
    };
    // Parts that start and end off the grid of four, and two at the picture's edges.
    const Rect bounds{0, 0, 80, 60};
    const std::vector<Rect> parts = {{15, 7, 9, 13}, {27, 28, 14, 5}, {40, 12, 3, 8}, {0, 16, 6, 9}, {70, 51, 10, 9}};
    EdgeFilter filter;
    const std::vector<Color32> pixels = Paint(bounds, paint);
    const std::vector<Color32> smoothed = Filtered(filter, pixels, bounds, parts);
    EXPECT_FALSE(smoothed == pixels) << "nothing smoothed";

    std::mt19937 random(3);
    std::vector<Color32> stale = pixels;
    for (int y = 0; y < bounds.height; y++)
        for (int x = 0; x < bounds.width; x++) {
            const bool near = std::ranges::any_of(parts, [&](const Rect& part) {
                constexpr int REACH = EdgeFilter::REACH;
                return x >= part.x - REACH && x < part.Max().x + REACH && y >= part.y - REACH &&
                       y < part.Max().y + REACH;
            });
            if (!near) stale[static_cast<size_t>(y * 80 + x)] = Color32{static_cast<std::uint8_t>(random()), 0, 0, 255};
        }
    const std::vector<Color32> fromStale = Filtered(filter, stale, bounds, parts);
    for (const Rect& part : parts) {
        const auto crop = [&](const std::vector<Color32>& picture) {
            std::vector<Color32> cropped;
            for (int y = static_cast<int>(part.y); y < part.Max().y; y++)
                for (int x = static_cast<int>(part.x); x < part.Max().x; x++)
                    cropped.push_back(picture[static_cast<size_t>(y * 80 + x)]);
            return cropped;
        };
        EXPECT_TRUE(crop(fromStale) == crop(smoothed)) << "read beyond its reach";
    }

    // The same picture with a margin of its edge pixels repeated all round.
    const Rect wider{-10, -10, 100, 80};
    const std::vector<Color32> padded =
        Paint(wider, [&](int x, int y) { return paint(std::clamp(x, 0, 79), std::clamp(y, 0, 59)); });
    const std::vector<Color32> fromPadded = Filtered(filter, padded, wider, parts);
    EXPECT_TRUE(fromPadded == Paint(wider,
                                    [&](int x, int y) {
                                        return x < 0 || y < 0 || x >= 80 || y >= 60
                                                   ? padded[static_cast<size_t>((y + 10) * 100 + x + 10)]
                                                   : smoothed[static_cast<size_t>(y * 80 + x)];
                                    }))
        << "not as if its edge pixels lay beyond it";
}

TEST(EdgeFilter, ALargePictureSharedWithAHelperComesOutAsItsHalvesFilteredOneByOne) {
    // Large enough to be shared; each half alone is not. The edges cross where the halves meet.
    const Rect bounds{2, 3, 340, 250};
    const std::vector<Color32> pixels = Paint(bounds, [](int x, int y) {
        return (x / 9 + y / 7) % 3 == 0 || std::hypot(x - 170.0, y - 125.0) < 60 ? SUN : INK;
    });
    const Rect whole[] = {bounds};
    EdgeFilter filter;
    const std::vector<Color32> shared = Filtered(filter, pixels, bounds, whole);
    std::vector<Color32> byHalves = pixels;
    for (const Rect& half : {Rect{2, 3, 340, 125}, Rect{2, 128, 340, 125}}) {
        const std::vector<Color32> filtered = Filtered(filter, pixels, bounds, std::span(&half, 1));
        for (size_t i = 0; i < pixels.size(); i++) {
            if (!(filtered[i] == pixels[i])) byHalves[i] = filtered[i];
        }
    }
    EXPECT_FALSE(shared == pixels);
    EXPECT_TRUE(shared == byHalves);
}

}
}
