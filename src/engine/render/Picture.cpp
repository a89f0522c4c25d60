/*
 * Decodes PNG with libpng, encodes PNG and JPEG with stb, and cuts parts out of pictures. Pixels
 * are kept bottom row first while files begin with the top one, so decoding and encoding each turn
 * the rows over. Both ways of reading first take in the header and check its size; only Decode
 * goes on to the pixels. Both ways of encoding refuse an empty picture, then let stb append its
 * output to a vector through a callback.
 */
#include "engine/render/Picture.h"

#include "engine/base/Exceptions.h"

#include <png.h>
#include <stb_image_write.h>

#include <memory>

namespace WendraGame {

namespace {

constexpr int CHANNELS = 4;
constexpr size_t PNG_SIGNATURE_BYTES = 8;

/// Files store the top row first.
std::vector<Color32> FlippedRows(const Color32* pixels, int width, int height) {
    std::vector<Color32> flipped;
    flipped.reserve(static_cast<size_t>(width) * height);
    // Counts from `height` down to 1 and copies row - 1, because an unsigned counter can't go
    // below 0 to end the loop.
    for (size_t row = height; row > 0; row--) {
        flipped.insert(flipped.end(), pixels + (row - 1) * width, pixels + row * width);
    }
    return flipped;
}

/// Drops what libpng holds for a read that began.
struct PngRead {
    // libpng wants the version set before a read begins. The other members start at zero, so
    // freeing an image whose read never began does nothing.
    png_image image{.version = PNG_IMAGE_VERSION};
    ~PngRead() { png_image_free(&image); }

    void Fail(std::string_view stage) const {
        throw FormatException(fmt::format("The picture cannot be {}: {}", stage, image.message));
    }
};

/// Checked on the header alone, before a byte of pixels is allocated.
void CheckSize(const png_image& image) {
    // The product is taken in size_t so that it can't wrap in 32 bits. 8192x2048 at 4 bytes a
    // pixel is exactly 64 MiB and passes; 8192x8192 keeps to the side limit but fails on bytes.
    if (image.width > Picture::MAX_SIDE || image.height > Picture::MAX_SIDE ||
        size_t{image.width} * image.height * CHANNELS > Picture::MAX_BYTES) {
        throw FormatException(fmt::format("A picture of {}x{} is larger than {}x{} or {} bytes", image.width,
                                          image.height, Picture::MAX_SIDE, Picture::MAX_SIDE, Picture::MAX_BYTES));
    }
}

// stb may call this many times for one picture. `output` is the pointer that the encoders pass
// along, and must be a vector of bytes.
void AppendBytes(void* output, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(output);
    bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

void RequirePixels(const Picture& picture) {
    if (picture.pixels.empty()) throw InvalidOperationException("An empty picture cannot be encoded");
}

}

// A side of 0 is allowed and gives an empty picture, which Cropped relies on.
Picture::Picture(int width, int height, Color32 fill) : width(width), height(height) {
    if (width < 0 || height < 0) throw ArgumentException(fmt::format("No picture is {}x{}", width, height));
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

Picture Picture::Decode(std::span<const std::uint8_t> bytes) {
    // The length is tested first, since the comparison reads all eight bytes of the signature.
    if (bytes.size() < PNG_SIGNATURE_BYTES || png_sig_cmp(bytes.data(), 0, PNG_SIGNATURE_BYTES) != 0)
        throw FormatException("The picture is not a PNG");
    PngRead read;
    if (!png_image_begin_read_from_memory(&read.image, bytes.data(), bytes.size())) read.Fail("read");
    CheckSize(read.image);
    // Makes libpng convert whatever the file holds to four channels of 8 bits. It must come before
    // the stride is worked out, which depends on the format.
    read.image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(read.image.width);
    picture.height = static_cast<int>(read.image.height);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    // A negative stride stores the file's top row last, as Picture keeps it.
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(read.image));
    if (!png_image_finish_read(&read.image, nullptr, picture.pixels.data(), -stride, nullptr)) read.Fail("decoded");
    return picture;
}

std::pair<int, int> Picture::SizeOfFile(const std::filesystem::path& file) {
    PngRead read;
    if (!png_image_begin_read_from_file(&read.image, file.c_str())) read.Fail("read");
    CheckSize(read.image);
    return {static_cast<int>(read.image.width), static_cast<int>(read.image.height)};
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
    // JPEG has no alpha and stb ignores that channel, so clear pixels come out in whatever colour
    // they hold.
    stbi_write_jpg_to_func(AppendBytes, &bytes, width, height, CHANNELS, rows.data(), quality);
    return bytes;
}

Color32& Picture::At(int x, int y) {
    // Casting const away is allowed here, as this overload runs only on a picture that isn't
    // const.
    return const_cast<Color32&>(std::as_const(*this).At(x, y));
}

const Color32& Picture::At(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        throw OutOfRangeException(fmt::format("({}, {}) is outside a picture of {}x{}", x, y, width, height));
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

// Both edges are clamped, the far one to no less than the near one, so a rectangle wholly outside
// gives an empty picture. From a 10x10 picture, Cropped(-2, 8, 5, 5) starts at (0, 8) and is 3x2.
Picture Picture::Cropped(int x, int y, int cropWidth, int cropHeight) const {
    const int left = std::clamp(x, 0, width), bottom = std::clamp(y, 0, height);
    Picture part(std::clamp(x + cropWidth, left, width) - left, std::clamp(y + cropHeight, bottom, height) - bottom);
    for (int row = 0; row < part.height; row++) {
        std::copy_n(pixels.begin() + (bottom + row) * width + left, part.width, part.pixels.begin() + row * part.width);
    }
    return part;
}

}
