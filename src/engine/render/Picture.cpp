#include "engine/render/Picture.h"

#include "engine/base/Exceptions.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace WendraGame {

namespace {

constexpr int CHANNELS = 4;

/// Files store the top row first.
std::vector<Color32> FlippedRows(const Color32* pixels, int width, int height) {
    std::vector<Color32> flipped;
    flipped.reserve(static_cast<size_t>(width) * height);
    for (size_t row = height; row > 0; row--) {
        flipped.insert(flipped.end(), pixels + (row - 1) * width, pixels + row * width);
    }
    return flipped;
}

void AppendBytes(void* output, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(output);
    bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

void RequirePixels(const Picture& picture) {
    if (picture.pixels.empty()) throw InvalidOperationException("An empty picture cannot be encoded");
}

}

Picture::Picture(int width, int height, Color32 fill) : width(width), height(height) {
    if (width < 0 || height < 0) throw ArgumentException(fmt::format("No picture is {}x{}", width, height));
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

Picture Picture::Decode(std::span<const std::uint8_t> bytes) {
    Picture picture;
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), bytes.size(), &picture.width, &picture.height, nullptr, CHANNELS),
        stbi_image_free);
    if (!decoded) throw FormatException("The picture cannot be decoded");
    picture.pixels = FlippedRows(reinterpret_cast<const Color32*>(decoded.get()), picture.width, picture.height);
    return picture;
}

std::vector<std::uint8_t> Picture::EncodePng() const {
    RequirePixels(*this);
    std::vector<std::uint8_t> bytes;
    const std::vector<Color32> rows = FlippedRows(pixels.data(), width, height);
    stbi_write_png_to_func(AppendBytes, &bytes, width, height, CHANNELS, rows.data(), width * CHANNELS);
    return bytes;
}

std::vector<std::uint8_t> Picture::EncodeJpeg(int quality) const {
    RequirePixels(*this);
    std::vector<std::uint8_t> bytes;
    const std::vector<Color32> rows = FlippedRows(pixels.data(), width, height);
    stbi_write_jpg_to_func(AppendBytes, &bytes, width, height, CHANNELS, rows.data(), quality);
    return bytes;
}

Color32& Picture::At(int x, int y) {
    return const_cast<Color32&>(std::as_const(*this).At(x, y));
}

const Color32& Picture::At(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        throw OutOfRangeException(fmt::format("({}, {}) is outside a picture of {}x{}", x, y, width, height));
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

Picture Picture::Cropped(int x, int y, int cropWidth, int cropHeight) const {
    const int left = std::clamp(x, 0, width), bottom = std::clamp(y, 0, height);
    Picture part(std::clamp(x + cropWidth, left, width) - left, std::clamp(y + cropHeight, bottom, height) - bottom);
    for (int row = 0; row < part.height; row++) {
        std::copy_n(pixels.begin() + (bottom + row) * width + left, part.width, part.pixels.begin() + row * part.width);
    }
    return part;
}

}
