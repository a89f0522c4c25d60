/*
 * Draws into a texture through a framebuffer and moves rectangles of pixels between surfaces,
 * client memory and the window. Begin picks the target: the texture itself, or multisampled
 * renderbuffers that End resolves into the texture. Copies and reads take the texture's
 * framebuffer, so a multisampled surface shows them only what the last End brought over. The
 * methods share GL's global bindings, scissor and pixel-store state, so which of these a method
 * restores matters to what runs next.
 */
#include "engine/render/gpu/Surface.h"

#include "engine/render/gpu/Device.h"

namespace WendraGame::gpu {

namespace {

/// The number that OpenGL ES 3.0 guarantees.
constexpr int SAMPLE_COUNT = 4;

/// Keeps the framebuffers that are bound now for when the scope ends.
class KeepBindings {
public:
    KeepBindings() { glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound); }
    ~KeepBindings() { glBindFramebuffer(GL_FRAMEBUFFER, bound); }

private:
    GLint bound = 0;
};

// The scissor box would clip the blit, so it goes off, and it stays off afterwards, with `from`
// and `to` left bound. Equal sizes take GL_NEAREST, an exact copy; resolving a multisampled
// framebuffer needs equal rectangles as well. Other sizes are stretched with GL_LINEAR.
void Blit(GLuint from, int width, int height, GLuint to, int toWidth, int toHeight) {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const GLenum filter = width == toWidth && height == toHeight ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, width, height, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT, filter);
    Device::Instance().NoteStarted();
}

/// A depth is copied with its stencil, as the memory that holds both: a software rasteriser would otherwise draw the
/// depths alone, pixel by pixel. A painter wipes the stencil before it first uses it in a view.
constexpr GLbitfield DEPTH_AND_STENCIL = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// Divides the colours by alpha, with half of alpha added to round to nearest: a channel of 64 at
// alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and alpha 255 changes
// nothing, so both return early. A channel greater than its alpha is capped at 255.
void Unpremultiply(Color32& pixel) {
    if (pixel.a == 0 || pixel.a == 255) return;
    for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
        *channel = std::min((*channel * 255 + pixel.a / 2) / pixel.a, 255);
    }
}

}

Surface::Surface(GLuint texture, int width, int height) : texture(texture), width(width), height(height) {
    const KeepBindings kept;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // glClear obeys the scissor box, so a caller's box would leave part of the texture uncleared.
    // It is put back below; the clear colour is not.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Device::Instance().NoteDrawn();
    SetEnabled(GL_SCISSOR_TEST, scissored);
}

bool Surface::Begin(bool multisample) {
    if (multisample && !samples) {
        // GL detaches a deleted renderbuffer only from the framebuffer bound at the time, so this
        // one is bound before its depth goes.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        depth.reset();
        samples = std::make_unique<Samples>();
        // Now that `samples` is set, this binds the multisampled framebuffer, which Attach then
        // fills.
        Resume();
        Attach(samples->color, GL_COLOR_ATTACHMENT0, GL_RGBA8, SAMPLE_COUNT);
        Attach(samples->depth, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, SAMPLE_COUNT);
        // The new renderbuffers hold nothing of earlier drawing, so the caller has to draw
        // everything again.
        return false;
    }
    Resume();
    // After StopMultisampling there is no depth either, since the switch to samples dropped it, so
    // it is made anew here.
    if (!samples && !depth) Attach(depth.emplace(), GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, 0);
    return true;
}

void Surface::Resume() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples ? samples->framebuffer : framebuffer);
}

// Leaves the texture's framebuffer bound for drawing and the scissor test off, so further
// multisampled drawing needs Resume first. Without samples the drawing is already in the texture.
void Surface::End() const {
    if (samples) Blit(samples->framebuffer, width, height, framebuffer, width, height);
}

void Surface::CopyFrom(const Surface& from, Vec2 corner) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    const glm::ivec2 low(corner);
    glBlitFramebuffer(0, 0, from.width, from.height, low.x, low.y, low.x + from.width, low.y + from.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    Device::Instance().NoteCopy();
    Resume();
}

void Surface::CopyFrom(const Surface& from, Vec2 corner, const Rect& area) const {
    CopyWithin(from, corner, std::span(&area, 1), GL_COLOR_BUFFER_BIT);
}

// A multisampled surface keeps its depth in `samples` and has no `depth`, so nothing is copied to
// or from one, and bindings and scissor stay as they were.
void Surface::CopyDepthFrom(const Surface& from, Vec2 corner, std::span<const Rect> areas) const {
    if (CopiesDepthFrom(from)) CopyWithin(from, corner, areas, DEPTH_AND_STENCIL);
}

// The areas are in this surface's pixels; taking `corner` off gives the place in `from`. With the
// corner at (10, 20), an area at (15, 30) of 4 by 5 reads (5, 10) to (9, 15). GL allows only
// GL_NEAREST for depth and stencil.
void Surface::CopyWithin(const Surface& from, Vec2 corner, std::span<const Rect> areas, GLbitfield buffers) const {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    const glm::ivec2 low(corner);
    for (const Rect& area : areas) {
        const glm::ivec2 first(static_cast<GLint>(area.x), static_cast<GLint>(area.y));
        const glm::ivec2 end = first + glm::ivec2(static_cast<GLsizei>(area.width), static_cast<GLsizei>(area.height));
        glBlitFramebuffer(first.x - low.x, first.y - low.y, end.x - low.x, end.y - low.y, first.x, first.y, end.x,
                          end.y, buffers, GL_NEAREST);
    }
    if (!areas.empty()) Device::Instance().NoteCopy();
    Resume();
}

// Both surfaces use the same coordinates. A scissor box that is set still clips the copy.
void Surface::CopyParts(const Surface& from, std::span<const Rect> parts) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    for (const Rect& part : parts) {
        const glm::ivec2 low(part.Min()), high(part.Max());
        glBlitFramebuffer(low.x, low.y, high.x, high.y, low.x, low.y, high.x, high.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (!parts.empty()) Device::Instance().NoteCopy();
    Resume();
}

void Surface::ReadInto(const Rect& bounds, std::span<const Rect> parts, std::vector<Color32>& into,
                       const std::function<void(size_t)>& read) const {
    const KeepBindings kept;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    const glm::ivec2 origin(bounds.Min()), size(bounds.Size());
    into.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    // Makes GL step a whole row of `bounds` between a part's rows. With bounds at (10, 20), 8
    // wide, a part at (12, 21) starts at index 1 * 8 + 2 = 10.
    glPixelStorei(GL_PACK_ROW_LENGTH, size.x);
    for (size_t at = 0; at < parts.size(); at++) {
        const glm::ivec2 low(parts[at].Min()), high(glm::ceil(parts[at].Max()));
        const glm::ivec2 offset = low - origin;
        glReadPixels(
            low.x, low.y, high.x - low.x, high.y - low.y, GL_RGBA, GL_UNSIGNED_BYTE,
            &into[static_cast<size_t>(offset.y) * static_cast<size_t>(size.x) + static_cast<size_t>(offset.x)]);
        // Runs with the row length and read framebuffer still set for the remaining parts, so the
        // callback must leave both alone, and must not resize `into`.
        if (read) read(at);
    }
    if (!parts.empty()) Device::Instance().NoteStarted();
    // Read and ReadParts expect tightly packed rows, which 0 restores.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// `pixels` must hold at least the areas of all parts added up, in the same order, as nothing
// checks it.
void Surface::WriteParts(std::span<const Rect> parts, std::span<const Color32> pixels) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    const Color32* next = pixels.data();
    for (const Rect& part : parts) {
        const auto width = static_cast<GLsizei>(part.width);
        const auto height = static_cast<GLsizei>(part.height);
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(part.x), static_cast<GLint>(part.y), width, height,
                        GL_RGBA, GL_UNSIGNED_BYTE, next);
        next += static_cast<size_t>(width) * static_cast<size_t>(height);
    }
}

void Surface::WriteInto(const Rect& bounds, std::span<const Rect> parts, std::span<const Color32> pixels) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    const glm::ivec2 origin(bounds.Min()), size(bounds.Size());
    // The counterpart of the pack row length in ReadInto; WriteParts relies on it being 0 again
    // afterwards.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, size.x);
    for (const Rect& part : parts) {
        const glm::ivec2 low(part.Min()), high(glm::ceil(part.Max()));
        const glm::ivec2 offset = low - origin;
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, low.x, low.y, high.x - low.x, high.y - low.y, GL_RGBA, GL_UNSIGNED_BYTE,
            &pixels[static_cast<size_t>(offset.y) * static_cast<size_t>(size.x) + static_cast<size_t>(offset.x)]);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

Picture Surface::Read() const {
    const KeepBindings kept;
    Picture picture(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    Device::Instance().NoteStarted();
    // The picture gets colours no longer multiplied by alpha, unlike ReadInto and ReadParts, which
    // hand them over as stored.
    std::ranges::for_each(picture.pixels, Unpremultiply);
    return picture;
}

// Framebuffer 0 is the window's own, and it stays bound for drawing.
void Surface::CopyToWindow(int windowWidth, int windowHeight) const {
    Blit(framebuffer, width, height, 0, windowWidth, windowHeight);
}

void Surface::ReadParts(std::span<const Rect> parts, std::vector<Color32>& into) const {
    const KeepBindings kept;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    size_t count = 0;
    for (const Rect& part : parts)
        count += static_cast<size_t>(part.width) * static_cast<size_t>(part.height);
    // Sized once before reading, so `next` stays valid. Parts of 2 by 3 and 4 by 1 need 10 pixels,
    // the second starting at index 6.
    into.resize(count);
    Color32* next = into.data();
    for (const Rect& part : parts) {
        const auto width = static_cast<GLsizei>(part.width);
        const auto height = static_cast<GLsizei>(part.height);
        glReadPixels(static_cast<GLint>(part.x), static_cast<GLint>(part.y), width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                     next);
        next += static_cast<size_t>(width) * static_cast<size_t>(height);
    }
    if (!parts.empty()) Device::Instance().NoteStarted();
}

// Works on whichever framebuffer is bound, so callers bind theirs first. A sample count of 0 gives
// ordinary storage; all attachments of one framebuffer need the same count.
void Surface::Attach(GLuint renderbuffer, GLenum attachment, GLenum format, int sampleCount) const {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
}

}
