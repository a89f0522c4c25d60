/*
 * Builds textures from one of four pixel sources: a resource file, encoded bytes, a decoded
 * picture or a single alpha channel. The factories fill in one source, and ReadPixels later picks
 * the one that is set. Changes to the pixels raise the revision, and the device's texture store is
 * addressed only while a device exists, so nothing here creates one.
 */
#include "engine/render/Texture.h"

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"
#include "engine/render/gpu/Device.h"
#include "engine/resources/Resources.h"

#include <atomic>

namespace WendraGame {

std::uint64_t Texture::NewId() {
    static std::atomic<std::uint64_t> made{0};
    // The first id is 1, so 0 never belongs to a texture; the atomic keeps ids distinct across
    // threads.
    return ++made;
}

Texture::Texture(int width, int height) : width(width), height(height) {
    if (width <= 0 || height <= 0) throw ArgumentException(fmt::format("No texture is {}x{}", width, height));
}

Texture::~Texture() {
    // Instance() would make a device if there were none, and a texture may outlive the device.
    if (gpu::Device::Exists()) gpu::Device::Instance().textures.Forget(*this);
}

std::shared_ptr<Texture> Texture::LoadResource(const ResourceFile& file) {
    int width = 0, height = 0;
    try {
        std::tie(width, height) = Picture::SizeOfFile(file.location);
    } catch (const FormatException& failure) {
        throw FormatException(fmt::format("{} is not a picture: {}", file.location.string(), failure.what()));
    }
    const std::shared_ptr<Texture> texture(new Texture(width, height));
    texture->name = file.Name();
    // Only the address is kept, so the ResourceFile must outlive its use here.
    texture->file = &file;
    return texture;
}

std::shared_ptr<Texture> Texture::FromEncoded(std::vector<std::uint8_t> bytes) {
    // Decoded once now, so that a damaged file fails here and not in the middle of a frame.
    const Picture decoded = Picture::Decode(bytes);
    const std::shared_ptr<Texture> texture(new Texture(decoded.width, decoded.height));
    texture->encoded = std::move(bytes);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPicture(Picture picture) {
    const std::shared_ptr<Texture> texture(new Texture(picture.width, picture.height));
    texture->picture = std::move(picture);
    return texture;
}

std::shared_ptr<Texture> Texture::CreateAlpha(int width, int height) {
    const std::shared_ptr<Texture> texture(new Texture(width, height));
    // Never empty, as the constructor refuses sizes below 1: a non-empty `alpha` is what marks
    // this kind of texture.
    texture->alpha.resize(static_cast<size_t>(width) * height);
    return texture;
}

void Texture::DecodeAhead(std::shared_ptr<const Texture> texture) {
    if (gpu::Device::Exists()) gpu::Device::Instance().textures.PrepareAhead(std::move(texture));
}

Picture Texture::ReadPixels() const {
    if (file) return Picture::Decode(AsBytes(file->ReadAll()));
    if (!encoded.empty()) return Picture::Decode(encoded);
    if (alpha.empty()) return picture;
    Picture white(width, height);
    std::ranges::transform(alpha, white.pixels.begin(), [](std::uint8_t value) { return Color32{.a = value}; });
    return white;
}

void Texture::SetPixels(Picture newPicture) {
    if (newPicture.pixels.empty()) throw ArgumentException("A texture cannot be empty");
    NoteChanged();
    if (gpu::Device::Exists()) gpu::Device::Instance().textures.Forget(*this);
    width = newPicture.width;
    height = newPicture.height;
    picture = std::move(newPicture);
    // ReadPixels tries file, encoded bytes and alpha before `picture`, so a source left set would
    // hide the new pixels.
    file = nullptr;
    encoded = {};
    alpha = {};
    // These described the old pixels. Spans handed out by Silhouette() end here.
    silhouette = {};
    opaque = false;
}

void Texture::WriteAlpha(int x, int y, int blockWidth, int blockHeight, std::span<const std::uint8_t> values) {
    const bool fits = x >= 0 && y >= 0 && blockWidth >= 0 && blockHeight >= 0 && x + blockWidth <= width &&
                      y + blockHeight <= height && std::ssize(values) >= blockWidth * blockHeight;
    if (alpha.empty() || !fits) throw OutOfRangeException("The block does not fit the texture");
    for (int row = 0; row < blockHeight; row++) {
        // Values are packed without gaps between rows. In a texture 8 wide, row 1 of a block at x
        // 2, y 3 starts at 4 * 8 + 2 = 34.
        std::copy_n(values.begin() + row * blockWidth, blockWidth, alpha.begin() + (y + row) * width + x);
    }
    // An empty range starts afresh at `y`; otherwise it widens to one span: rows 4 to 8 pending
    // and a block over 10 to 12 give 4 to 12.
    changedFrom = changedTo > changedFrom ? std::min(changedFrom, y) : y;
    changedTo = std::max(changedTo, y + blockHeight);
    NoteChanged();
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height));
}

Picture RenderTexture::ReadPixels() const {
    // With no device nothing can have been drawn, so a picture of the right size stands in.
    if (!gpu::Device::Exists()) return {Width(), Height()};
    return gpu::Device::Instance().textures.SurfaceOf(*this).Read();
}

}
