#pragma once

#include "engine/render/Texture.h"
#include "engine/render/gpu/Surface.h"

#include <memory>
#include <unordered_map>

namespace WendraGame::gpu {

/// The textures in graphics memory. Each is sent there when it is first bound.
class TextureStore {
public:
    TextureStore();

    /// Counts the frames, so that the store knows which textures the latest one drew with.
    void BeginFrame() { frame++; }
    struct Binding {
        /// Every texel is opaque.
        bool opaque = false;
        /// Reads come from the full-size picture alone, not from its smaller levels.
        bool fullSize = true;
    };

    /// A picture that is not `shrunk` is sampled from its full size alone, which costs a software rasteriser far less
    /// than choosing among its mipmaps.
    Binding Bind(const Texture& texture, bool repeat, bool shrunk = true);
    /// For a picture shown texel for pixel: each pixel reads its one texel, which a software rasteriser does at a
    /// fraction of the cost of a filtered read.
    void BindTexelForPixel(const Texture& texture);
    /// Whether the picture has smaller levels, which a shrunk read may take. Sends the texture on first use.
    bool IsMipmapped(const Texture& texture) { return Find(texture).mipmapped; }
    /// Whether every texel is opaque white, so that drawing with the texture changes nothing that drawing without it
    /// would draw. Sends the texture on first use, as Bind does.
    bool IsPlainWhite(const Texture& texture) { return Find(texture).plainWhite; }
    /// A row of a picture of one colour a row, from the bottom, where its colour turns, with that colour multiplied
    /// by its alpha.
    struct ColourTurn {
        float row;
        Color32 colour;
    };
    /// For a picture of no more than a few hundred rows, each of one colour, such as a sky: the rows where its colour
    /// turns, its first and last among them. Every row between two of them lies within one 8-bit step of the
    /// straight blend between them. Otherwise empty. Sends the texture on first use, as Bind does, so that its
    /// first frame is drawn as the next.
    std::span<const ColourTurn> TurnsOf(const Texture& texture) { return Find(texture).turns; }
    Surface& SurfaceOf(const RenderTexture& texture);
    /// The surface of a render texture that is about to be drawn into, where its copy, if it keeps one, falls behind.
    Surface& SurfaceToPaint(const RenderTexture& texture);
    /// Keeps beside a render texture a copy that is only ever read, and binds it in the texture's place while the two
    /// hold the same. A software rasteriser finishes all that it was given before a draw that reads a texture it has
    /// drawn into, so a picture painted now and then and laid over every frame would cost each frame a second start
    /// of its threads. `pixels` hold `bounds` row by row, as the texture's surface reads them back; the copy takes
    /// them within `parts`, which must hold all that was painted into the texture since the copy was last written.
    void WriteCopy(const RenderTexture& texture, const Rect& bounds, std::span<const Rect> parts,
                   std::span<const Color32> pixels);

    /// For a picture from a file that is about to be shown: decodes it and makes its smaller levels on a worker now,
    /// so that the frame that first draws it only sends it. What is made waits here until then, or until the texture
    /// is let go. A frame that draws it before the worker is done decodes it as ever.
    void PrepareAhead(std::shared_ptr<const Texture> texture);

    /// Makes no OpenGL call, so any thread that holds the game lock may drop a texture.
    void Forget(const Texture& texture);
    void FreeForgotten() { forgotten.clear(); }
    /// Frees every texture that can be sent again and that the latest frame did not draw with, and the extra buffers of
    /// the rest.
    void FreeReloadable();

private:
    struct Entry {
        TextureHandle handle;
        bool mipmapped = false;
        bool opaque = false;
        bool plainWhite = false;
        std::vector<ColourTurn> turns;
        std::unique_ptr<Surface> surface;
        /// A render texture's copy that is only read, and whether it held all of the texture when last written.
        std::unique_ptr<TextureHandle> copy;
        bool copyWhole = false;
        /// Of the texture since its copy was last written.
        int paintings = 0;
        int lastFrame = 0;
    };

    /// What sending a picture from a file or from pixels takes, made from its pixels without OpenGL.
    struct Prepared {
        /// Premultiplied; the full size first, then each smaller level.
        std::vector<Picture> levels;
        bool opaque = false;
        bool plainWhite = false;
        bool mipmapped = false;
        std::vector<ColourTurn> turns;
        std::vector<SilhouetteCut> silhouette;
    };
    static Prepared Prepare(Picture picture);

    /// What a draw with the texture reads: its copy where that holds what the texture does.
    static GLuint Shown(const Entry& entry);

    Entry& Find(const Texture& texture);
    void Upload(const Texture& texture, Entry& entry);
    static void UploadChangedRows(const Texture& texture);

    std::unordered_map<const Texture*, Entry> entries;
    std::vector<Entry> forgotten;
    /// Pictures being prepared ahead (still empty) or prepared and not yet sent.
    std::unordered_map<const Texture*, std::unique_ptr<Prepared>> ahead;
    int frame = 0;
    /// By whether they use mipmaps, then by whether they repeat.
    Sampler samplers[2][2];
    Sampler nearest;
};

}
