#include "engine/render/gpu/EdgeFilter.h"

#include "engine/render/PaintedPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <thread>

namespace WendraGame::gpu {
namespace {

constexpr Color32 SUN{250, 212, 74, 255};
constexpr Color32 INK{43, 42, 76, 255};
constexpr Color32 CLEAR{0, 0, 0, 0};

bool Between(std::uint8_t value, std::uint8_t one, std::uint8_t other) {
    return value >= std::min(one, other) && value <= std::max(one, other);
}

/// `pixels`, those of `bounds`, with what the filter made of them in place.
std::vector<Color32> Placed(std::vector<Color32> pixels, const Rect& bounds,
                            std::span<const EdgeFilter::Smoothed> found) {
    for (const EdgeFilter::Smoothed& share : found) {
        auto next = share.pixels.begin();
        for (const Rect& tile : share.tiles)
            for (int y = static_cast<int>(tile.y); y < tile.Max().y; y++)
                for (int x = static_cast<int>(tile.x); x < tile.Max().x; x++)
                    pixels[static_cast<size_t>((y - static_cast<int>(bounds.y)) * bounds.width + x -
                                               static_cast<int>(bounds.x))] = *next++;
        EXPECT_EQ(next, share.pixels.end());
    }
    return pixels;
}

/// The picture of `bounds` once the filter has smoothed it within the parts.
std::vector<Color32> Filtered(EdgeFilter& filter, const std::vector<Color32>& pixels, const Rect& bounds,
                              std::span<const Rect> parts) {
    return Placed(pixels, bounds, filter.Apply(pixels, bounds, parts));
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

/// A picture with every kind of edge the filter meets: shapes of solid colour at all slants over gentle shading, lines
/// a pixel wide, a fine checker, a clear hole and a patch of noise.
Color32 Scenery(int x, int y) {
    const double slant = x * 0.37 + y * 0.91;
    if (std::hypot(x - 120.0, y - 100.0) < 60) return SUN;
    if (std::abs(std::hypot(x - 330.0, y - 200.0) - 70) < 6) return INK;
    if (std::abs(std::fmod(slant, 41.0)) < 1.0) return Color32{255, 122, 107, 255};
    if (std::hypot((x - 250.0) / 2, y - 60.0) < 25) return CLEAR;
    if (x > 400 && y > 240) {
        // Unsigned, so that the products wrap: in signed numbers they overflow, and an optimising compiler may then
        // make anything of the patch.
        const auto noise =
            (static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u) * 2654435761u;
        return Color32{static_cast<std::uint8_t>(noise >> 24), static_cast<std::uint8_t>(noise >> 16), 90, 255};
    }
    if (x < 60 && y > 200) return ((x / 2 + y / 2) % 2 ? SUN : INK);
    if (x * 5 - y * 2 > 1500 && x * 5 - y * 2 < 1650) return Color32{47, 167, 201, 200};
    return Color32{static_cast<std::uint8_t>(120 + x / 4), static_cast<std::uint8_t>(200 - y / 3), 150, 255};
}

std::uint64_t Fingerprint(const std::vector<Color32>& pixels) {
    std::uint64_t hash = 14695981039346656037u;
    for (const Color32& pixel : pixels) {
        for (const std::uint8_t byte : {pixel.r, pixel.g, pixel.b, pixel.a}) {
            hash = (hash ^ byte) * 1099511628211u;
        }
    }
    return hash;
}

/// What the filter makes of `source` within the parts when it is given a picture that holds nothing yet, and fills it
/// as it goes, band after band of `rows` rows, from the top if `fromTop`.
std::vector<Color32> FilteredWhileRead(EdgeFilter& filter, const std::vector<Color32>& source, const Rect& bounds,
                                       std::span<const Rect> parts, int rows, bool fromTop) {
    std::vector<Rect> reads;
    for (float y = bounds.y; y < bounds.Max().y; y += static_cast<float>(rows)) {
        reads.push_back({bounds.x, y, bounds.width, std::min(static_cast<float>(rows), bounds.Max().y - y)});
    }
    if (fromTop) std::ranges::reverse(reads);
    std::vector<Color32> picture(source.size(), Color32{255, 0, 255, 255});
    const auto read = [&](const std::function<void(size_t)>& done) {
        for (size_t at = 0; at < reads.size(); at++) {
            const auto first = static_cast<size_t>(reads[at].y - bounds.y) * static_cast<size_t>(bounds.width);
            const auto count = static_cast<size_t>(reads[at].height) * static_cast<size_t>(bounds.width);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(first), count,
                        picture.begin() + static_cast<std::ptrdiff_t>(first));
            done(at);
        }
    };
    const std::span<const EdgeFilter::Smoothed> found = filter.Apply(picture, bounds, parts, reads, read);
    EXPECT_TRUE(picture == source) << "not read whole";
    return Placed(source, bounds, found);
}

TEST(EdgeFilter, APictureOfEveryKindOfEdgeComesOutTheSameOnAnyNumberOfThreadsWhicheverWayItsPartsAreCut) {
    const PictureParts cases[] = {
        {{3, 5, 480, 320}, {{3, 5, 480, 101}, {3, 106, 211, 150}, {214, 106, 269, 150}, {3, 256, 480, 69}}},
        // Wider than a piece's share of rows: each piece takes a row of tiles at least.
        {{0, 2, 4000, 30}, {{0, 2, 1000, 30}, {1000, 2, 3000, 30}}},
    };
    for (const PictureParts& picture : cases) {
        const std::vector<Color32> pixels = Paint(picture.bounds, Scenery);
        const Rect whole[] = {picture.bounds};
        EdgeFilter alone(1);
        const std::vector<Color32> smoothed = Filtered(alone, pixels, picture.bounds, whole);
        EXPECT_FALSE(smoothed == pixels);
        EXPECT_TRUE(alone.Apply(pixels, picture.bounds, {}).empty());
        for (const int threads : {1, 2, 3, 8}) {
            EdgeFilter filter(threads);
            for (int again = 0; again < 2; again++) {
                EXPECT_TRUE(Filtered(filter, pixels, picture.bounds, whole) == smoothed) << threads << " threads";
                EXPECT_TRUE(Filtered(filter, pixels, picture.bounds, picture.parts) == smoothed)
                    << threads << " threads, cut";
                // Looked over while it is read in, whichever end is read first.
                EXPECT_TRUE(FilteredWhileRead(filter, pixels, picture.bounds, picture.parts, 7, again == 1) == smoothed)
                    << threads << " threads, while read";
            }
        }
    }
    // What the filter makes of the first picture, pixel for pixel: any change to its arithmetic shows here.
    EdgeFilter filter;
    const Rect bounds{3, 5, 480, 320};
    EXPECT_EQ(Fingerprint(Filtered(filter, Paint(bounds, Scenery), bounds, std::span(&bounds, 1))),
              0xfce5'5987'2b15'1a96u);
}

}
}
