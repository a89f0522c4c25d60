#pragma once

#include "engine/base/Color.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace WendraGame {

/// Pixels in main memory, with straight alpha. Row 0 is the bottom one, as on the screen.
struct Picture {
    Picture() = default;
    Picture(int width, int height, Color32 fill = {0, 0, 0, 0});

    /// The largest picture that is decoded: a side in pixels, and the whole in bytes.
    static constexpr unsigned MAX_SIDE = 8192;
    static constexpr size_t MAX_BYTES = 64 << 20;

    /// Reads PNG alone, whoever made the bytes; throws FormatException for anything else, and for a picture over the
    /// limits before its pixels take any memory.
    static Picture Decode(std::span<const std::uint8_t> bytes);
    /// The size that a PNG file's header gives, checked against the same limits.
    static std::pair<int, int> SizeOfFile(const std::filesystem::path& file);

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
