#pragma once

#include "engine/base/Math.h"
#include "engine/render/Picture.h"

#include <memory>
#include <string>
#include <string_view>

namespace WendraGame {

struct ResourceFile;

namespace gpu {
class TextureStore;
}

/// Where a large picture shows anything, at one of evenly spaced u from 0 to 1, as v from its bottom to its top.
struct SilhouetteCut {
    /// Everything between this cut and the next on either side that is not wholly clear lies within these v.
    Vec2 shown;
    /// Every texel between the next cuts on either side is opaque within these v, also as far as a filtered read
    /// reaches; none where x >= y. Drawing there without blending shows the same.
    Vec2 opaque;
};

/// A picture that can be drawn with. One that comes from a file is decoded when it is first drawn, keeps no copy in
/// main memory, and leaves the graphics memory again when a new scene has no use for it.
class Texture {
public:
    static constexpr std::string_view EXTENSIONS[] = {"png", "jpg", "jpeg"};
    static std::shared_ptr<Texture> LoadResource(const ResourceFile& file);

    /// From the contents of a PNG or JPEG file; throws FormatException when they are neither.
    static std::shared_ptr<Texture> FromEncoded(std::vector<std::uint8_t> bytes);
    static std::shared_ptr<Texture> FromPicture(Picture picture);
    /// A texture of one channel, such as a glyph atlas, all zero. It draws as white with that channel for alpha.
    static std::shared_ptr<Texture> CreateAlpha(int width, int height);
    /// For a picture from a file that is about to be shown: decodes it on a worker now, so that the frame that first
    /// draws it does not stall on that. Does nothing for other textures, or without a graphics device.
    static void DecodeAhead(std::shared_ptr<const Texture> texture);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    int Width() const { return width; }
    int Height() const { return height; }

    /// A copy of the pixels. It costs a decode or a read from the graphics memory, so keep the result.
    virtual Picture ReadPixels() const;
    /// Replaces the pixels, and the size with them.
    void SetPixels(Picture newPicture);
    /// Writes a block of a texture made by CreateAlpha. Its first row goes to row `y`, and v grows with the row.
    void WriteAlpha(int x, int y, int blockWidth, int blockHeight, std::span<const std::uint8_t> values);

    /// For a large picture that has been drawn, whose outline or opaque part is worth following: drawing only what
    /// it shows saves filling the empty part, and drawing its opaque part without blending saves reading what lies
    /// behind. Otherwise empty.
    std::span<const SilhouetteCut> Silhouette() const { return silhouette; }
    /// For a picture from a file or from pixels that has been drawn: whether every texel is opaque.
    bool IsOpaque() const { return opaque; }

    /// Grows whenever the pixels change, so that a picture drawn with this texture can tell that it is out of date.
    std::uint64_t Revision() const { return revision; }
    /// For pixels written from outside this class, such as a camera's drawing into a render texture.
    void NoteChanged() { ++revision; }
    /// No two textures made in a process share one, even where a new one takes the place in memory of one let go.
    std::uint64_t Id() const { return id; }

    std::string name;

protected:
    Texture(int width, int height);

private:
    friend class gpu::TextureStore;

    int width;
    int height;
    // Where the pixels come from: at most one of these is set.
    const ResourceFile* file = nullptr;
    std::vector<std::uint8_t> encoded;
    Picture picture;
    std::vector<std::uint8_t> alpha;
    /// The rows that changed since they were last sent to the graphics memory, end excluded.
    mutable int changedFrom = 0;
    mutable int changedTo = 0;
    mutable std::vector<SilhouetteCut> silhouette;
    mutable bool opaque = false;

    static std::uint64_t NewId();

    std::uint64_t revision = 0;
    std::uint64_t id = NewId();
};

/// A texture that cameras and painters draw into. It starts out transparent.
class RenderTexture final : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);

    Picture ReadPixels() const override;

private:
    RenderTexture(int width, int height) : Texture(width, height) {}
};

}
