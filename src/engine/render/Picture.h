#pragma once

#include "engine/base/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace WendraGame {

/// Pixels in main memory, with straight alpha. Row 0 is the bottom one, as on the screen.
struct Picture {
    Picture() = default;
    Picture(int width, int height, Color32 fill = {0, 0, 0, 0});

    /// Reads PNG or JPEG; throws FormatException for anything else.
    static Picture Decode(std::span<const std::uint8_t> bytes);

    std::vector<std::uint8_t> EncodePng() const;
    std::vector<std::uint8_t> EncodeJpeg(int quality = 75) const;

    /// Throws OutOfRangeException outside the picture.
    Color32& At(int x, int y);
    const Color32& At(int x, int y) const;

    /// The part of the given rectangle that lies inside the picture.
    Picture Cropped(int x, int y, int cropWidth, int cropHeight) const;

    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

}
