#pragma once

#include "engine/base/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/gpu/Handle.h"

#include <functional>
#include <optional>
#include <span>

namespace WendraGame::gpu {

/// What it takes to draw into a texture.
class Surface {
public:
    /// `texture` has that size and outlives the surface. It is cleared.
    Surface(GLuint texture, int width, int height);

    /// Directs drawing here, and returns whether what was drawn before is still there. Once it has multisampled it
    /// goes on doing so until StopMultisampling, so that a mesh which comes and goes causes no churn.
    bool Begin(bool multisample);
    /// Directs drawing here again after it went elsewhere.
    void Resume() const;
    /// Brings the texture up to date.
    void End() const;
    bool IsMultisampled() const { return samples != nullptr; }
    void StopMultisampling() { samples.reset(); }

    /// Copies the colours of the whole of `from` here with its lower left corner at `corner`, within the scissor box if
    /// one is set, and directs drawing here again. Not into a multisampled surface.
    void CopyFrom(const Surface& from, Vec2 corner) const;
    /// The same copy, of only the pixels within `area`, which lies within the copy, as a scissor box would take
    /// them; whatever scissor box is set is left off.
    void CopyFrom(const Surface& from, Vec2 corner, const Rect& area) const;
    /// Copies the depth of `from`, placed as CopyFrom places it, within the areas, which lie within the copy, in whole
    /// pixels, and directs drawing here again. The stencil there is overwritten too; whatever scissor box is set is
    /// left off. Only where both have a depth.
    void CopyDepthFrom(const Surface& from, Vec2 corner, std::span<const Rect> areas) const;
    /// Whether a copy of depth from `from` copies anything.
    bool CopiesDepthFrom(const Surface& from) const { return from.depth && depth; }
    /// Copies the colours within the parts, in whole pixels, from a surface of the same size, and directs drawing here
    /// again. Not into a multisampled surface.
    void CopyParts(const Surface& from, std::span<const Rect> parts) const;

    /// Replaces the pixels of the parts, in whole pixels, with `pixels`, laid out as `ReadParts` lays them out. Not
    /// for a multisampled surface.
    void WriteParts(std::span<const Rect> parts, std::span<const Color32> pixels) const;

    /// Replaces the pixels of the parts, in whole pixels, with those of `pixels`, laid out as `bounds` a row at a time
    /// from the bottom, as `ReadInto` lays them out. Not for a multisampled surface.
    void WriteInto(const Rect& bounds, std::span<const Rect> parts, std::span<const Color32> pixels) const;

    /// What has been drawn so far in each of the parts, which lie within `bounds`, into `into`, laid out as `bounds`
    /// a row at a time from the bottom; elsewhere it holds anything. The bounds are in whole pixels. `read`, if given,
    /// is told the index of each part once its pixels are in, as they come.
    void ReadInto(const Rect& bounds, std::span<const Rect> parts, std::vector<Color32>& into,
                  const std::function<void(size_t)>& read = {}) const;

    Picture Read() const;
    void CopyToWindow(int windowWidth, int windowHeight) const;
    /// The pixels of these parts, in whole pixels from the bottom left corner, as drawn: one part after another,
    /// each bottom row first.
    void ReadParts(std::span<const Rect> parts, std::vector<Color32>& into) const;

private:
    struct Samples {
        Framebuffer framebuffer;
        Renderbuffer color;
        Renderbuffer depth;
    };

    void Attach(GLuint renderbuffer, GLenum attachment, GLenum format, int sampleCount) const;
    /// Copies the buffers of `from` placed at `corner` within each of the areas, with no scissor box.
    void CopyWithin(const Surface& from, Vec2 corner, std::span<const Rect> areas, GLbitfield buffers) const;

    GLuint texture;
    int width;
    int height;
    Framebuffer framebuffer;
    std::optional<Renderbuffer> depth;
    std::unique_ptr<Samples> samples;
};

}
